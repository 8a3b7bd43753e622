// The set-up program's login window: three attempts, the reset by a mail it sends itself to a local
// mail server, and the end of the program on every refusal.
#include <regex>

#include "common/system_mail.h"
#include "platform/forms/window_look.h"
#include "platform/system/clock.h"
#include "setup/frm_start_login.h"
#include "setup/frm_system_set.h"
#include "setup/setup_main.h"
#include "tests/platform/net/support/local_mail_server.h"
#include "tests/setup/setup_fixture.h"

namespace setuptest {
namespace {

using qortest::LocalMailServer;
using qor::setup::frm_start_login;

constexpr const char* kSafetyMailbox = "safe.box@example.com";

// Each step is a function returning window actions, so a step can read the window or the received
// mail at the moment it runs, not when the test builds its list.
class SetupLoginTest : public SetupTest {
 protected:
  void SetUp() override {
    // The server is shared between tests, so mail left by an earlier one must be cleared before
    // messages are counted or the last one is read.
    server_ = &LocalMailServer::Shared();
    ASSERT_TRUE(server_->Started());
    server_->Clear();
    qor::SetSystemMailProbeHost("127.0.0.1");
    SetRow(2, 1, Enc("1"));
    // Row (2, 2) holds the password's digest, not the password; the tests read it back to see
    // which password would now match.
    SetRow(2, 2, qor::HashPasswordText("secret"));
    SetRow(2, 3, Enc(kSafetyMailbox));
    SetRow(4, 1, Enc(LocalMailServer::kUser));
    SetRow(4, 2, Enc(LocalMailServer::kPassword));
    SetRow(4, 3, Enc("127.0.0.1"));
    SetRow(4, 4, Enc(std::to_string(server_->SmtpPort())));
    SetRow(6, 1, "1");
    SetRow(6, 2, "0");
  }
  // The probe host is set outside the fixture object, so it would stay on the loopback address
  // after this test if not put back.
  void TearDown() override { qor::SetSystemMailProbeHost("www.baidu.com"); }

  static frm_start_login& Window() { return forms::DefaultInstance<frm_start_login>(); }
  // Starts the program with the person's steps at the login window.
  void Start(std::deque<std::function<std::string()>> steps) {
    driver_.steps = std::move(steps);
    qor::setup::Main();
  }
  bool GeneralPageShown() const { return forms::DefaultInstance<qor::setup::Frm_system_set>().Visible(); }
  // Takes the code from the newest mail, or gives an empty string when there is no mail or no
  // match. A body ending in 042817 yields "042817": kept as text, the code retains its leading
  // zero. The mails stay in a local because the match points into the body.
  std::string MailedCode() const {
    auto mails = server_->Received();
    if (mails.empty()) return {};
    std::smatch m;
    std::regex code("重置密码为：([0-9]{6})");
    return std::regex_search(mails.back().body, m, code) ? m[1].str() : std::string();
  }
  static std::function<std::string()> Do(std::string actions) {
    return [actions] { return actions; };
  }

  LocalMailServer* server_ = nullptr;
};

TEST_F(SetupLoginTest, ThreeWrongPasswordsEndTheProgram) {
  Start({Do("set txtPassword wrong1; click PushButton_Login; set txtPassword wrong2; click PushButton_Login")});
  // Two wrong passwords left the window open; closing it then ends the program as "取消" does.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"登陆提醒: 密码错误！", "登陆提醒: 密码错误！"}));
  EXPECT_TRUE(qor::setup::ProgramEnded());
  // Without this reset the end recorded by the first run would satisfy the check after the second.
  qor::setup::ResetProgramEnd();
  Start({Do("set txtPassword wrong1; click PushButton_Login; set txtPassword wrong2; click PushButton_Login;"
            "set txtPassword wrong3; click PushButton_Login")});
  EXPECT_EQ(Boxes().back(), "登陆提醒: 请输入正确密码，忘记可登录安全邮箱找回");
  EXPECT_TRUE(qor::setup::ProgramEnded());
  EXPECT_FALSE(GeneralPageShown());
  EXPECT_EQ(Window().txtPassword.PasswordChar(), "*");
}

// In mailbox mode as in password mode, every character typed shows as "*".
TEST_F(SetupLoginTest, TheMailboxTypedShowsAsMasksToo) {
  std::string mode, look;
  // The second step reads the caption and the look while the window is still open with the address
  // typed, then leaves by the exit button.
  Start({Do("click Label1; set txtPassword safe.box@example.com"), [&mode, &look] {
           mode = Window().Label3.Caption();
           look = forms::LookLine("frm_start_login", "txtPassword", Window().txtPassword);
           return std::string("click PushButton_exit");
         }});
  EXPECT_EQ(mode, "邮 箱");
  // The address has 20 characters, hence 20 asterisks; changing it means changing this count.
  EXPECT_NE(look.find(" " + std::string(20, '*')), std::string::npos) << look;
  EXPECT_EQ(look.find("safe.box"), std::string::npos) << look;
}

TEST_F(SetupLoginTest, TheRightPasswordOpensTheGeneralPage) {
  Start({Do("set txtPassword secret; click PushButton_Login")});
  EXPECT_FALSE(qor::setup::ProgramEnded());
  EXPECT_TRUE(GeneralPageShown());
}

TEST_F(SetupLoginTest, AMailedCodeBecomesThePassword) {
  Start({Do("click Label1; set txtPassword other@example.com; click PushButton_Login;"
            "set txtPassword safe.box@example.com; click PushButton_Login"),
         [this] {
           // Another address got no mail and no code; the safety mailbox did.
           EXPECT_EQ(Window().Label7.Caption(), "重置密码已发送邮箱，请登录查看");
           // The code exists only once the earlier step has had it mailed, so this text is put
           // together inside the step.
           return "set txtPassword " + MailedCode() + "; click PushButton_Login";
         }});
  auto mails = server_->Received();
  // Exactly one mail for two requests shows that the other address got none; the indexing below
  // also relies on it.
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].subject, "重置密码");
  EXPECT_EQ(mails[0].to.find(kSafetyMailbox) != std::string::npos, true);
  EXPECT_EQ(mails[0].body.rfind("重置密码为：", 0), 0u);
  // The stored digest is now that of the mailed code, so "secret" has been replaced.
  EXPECT_EQ(Row(2, 2), qor::HashPasswordText(MailedCode()));
  EXPECT_TRUE(GeneralPageShown());
}

// A wrong code counts as a wrong password, and the window says to look in the mailbox: the third
// ends the program and spoils the code.
TEST_F(SetupLoginTest, WrongCodesCountAsWrongPasswords) {
  std::string code, hint;
  Start({Do("click Label1; set txtPassword safe.box@example.com; click PushButton_Login"),
         [&] {
           // Kept for the digest check at the end; the locals captured by reference outlive the
           // run, since Start returns only after Main does.
           code = MailedCode();
           return std::string("set txtPassword 000000; click PushButton_Login");
         },
         [&] {
           hint = Window().Label7.Caption();
           return std::string("set txtPassword 000001; click PushButton_Login; set txtPassword 000002; click PushButton_Login");
         }});
  // An empty code would let the final inequality pass without proving anything.
  ASSERT_EQ(code.size(), 6u);
  EXPECT_EQ(hint, "密码不正确，请登录邮箱查看");
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"登陆提醒: 密码错误！", "登陆提醒: 密码错误！",
                                               "登陆提醒: 请输入正确密码，忘记可登录安全邮箱找回"}));
  EXPECT_TRUE(qor::setup::ProgramEnded());
  EXPECT_FALSE(GeneralPageShown());
  EXPECT_NE(Row(2, 2), qor::HashPasswordText(code));
}

TEST_F(SetupLoginTest, CancelOrExpiryWithACodePendingSpoilsTheDigest) {
  const std::string reset = "click Label1; set txtPassword safe.box@example.com; click PushButton_Login";
  Start({Do(reset + "; click PushButton_exit")});
  EXPECT_TRUE(qor::setup::ProgramEnded());
  const std::string code = MailedCode();
  ASSERT_FALSE(code.empty());
  EXPECT_NE(Row(2, 2), qor::HashPasswordText(code));
  // Cancelling does not bring the old password back: neither it nor the code matches the digest.
  EXPECT_NE(Row(2, 2), qor::HashPasswordText("secret"));

  // The second run needs a clean start: old mail gone, the ended state reset and the count at
  // zero, so that one end can only be its own.
  server_->Clear();
  qor::setup::ResetProgramEnd();
  ends_ = 0;
  Start({Do(reset), [] {
           // Brackets the expiry: at 299000 the window must still be loaded, and the further 1000
           // brings the total to 300000, where the run ends. The empty string returned gives the
           // window no action, so the clock alone ends it.
           sys::Clock::Instance().Advance(299 * 1000LL);
           EXPECT_TRUE(Window().Loaded());
           sys::Clock::Instance().Advance(1000);
           return std::string();
         }});
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(GeneralPageShown());
  EXPECT_NE(Row(2, 2), qor::HashPasswordText(MailedCode()));
}

}  // namespace
}  // namespace setuptest

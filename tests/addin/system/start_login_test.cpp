// The start-up login: the gate's login step and the login window with its reset by mail, driven as
// a person would drive them, with the reset mail sent to a local mail server.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <regex>

#include "addin/frame/addin_state.h"
#include "addin/system/frm_start_login.h"
#include "addin/system/session_login.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/system_mail.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/platform/net/support/local_mail_server.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qor::frm_start_login;
using qortest::LocalMailServer;

constexpr const char* kSafetyMailbox = "safe.box@example.com";
constexpr const char* kPassword = "secret";
const std::string kResetRequest = "click Label1; set txtPassword safe.box@example.com; click PushButton_Login";

// A person at the login window: each time the window waits, the next step runs (it may let time
// pass) and gives the actions to do on the window. With no steps left the window is closed with
// its close box.
class LoginDriver : public forms::ScriptDriver {
 public:
  std::deque<std::function<std::string()>> steps;
  frm_start_login* window = nullptr;
  int windowsShown = 0;

  void FormShown(forms::Form& form, bool modal) override {
    if (auto* login = dynamic_cast<frm_start_login*>(&form)) {
      window = login;
      ++windowsShown;
    }
    ScriptDriver::FormShown(form, modal);
  }

 protected:
  std::optional<std::string> Ask(forms::AskKind kind, const std::string&) override {
    if (kind != forms::AskKind::FormActions || steps.empty()) return std::nullopt;
    auto step = std::move(steps.front());
    steps.pop_front();
    return step();
  }
};

class StartLoginTest : public ::testing::Test {
 protected:
  StartLoginTest() : machine_(true) {
    qor::RuntimeState() = {};
    qor::State().LoginPassed.clear();
  }
  ~StartLoginTest() override {
    qor::RuntimeState() = {};
    qor::State().LoginPassed.clear();
    qor::SetSystemMailProbeHost("www.baidu.com");
  }
  void SetUp() override {
    server_ = &LocalMailServer::Shared();
    ASSERT_TRUE(server_->Started());
    server_->Clear();
    ASSERT_TRUE(fs::exists(machine_.Program() / "QORBase.db"));
    qor::SetSystemMailProbeHost("127.0.0.1");
    SetRow(2, 1, qor::CipherText("1", "write"));
    SetRow(2, 2, qor::HashPasswordText(kPassword));
    SetRow(2, 3, qor::CipherText(kSafetyMailbox, "write"));
    SetRow(4, 1, qor::CipherText(LocalMailServer::kUser, "write"));
    SetRow(4, 2, qor::CipherText(LocalMailServer::kPassword, "write"));
    SetRow(4, 3, qor::CipherText("127.0.0.1", "write"));
    SetRow(4, 4, qor::CipherText(std::to_string(server_->SmtpPort()), "write"));
    SetRow(6, 1, "1");
    SetRow(6, 2, "0");
  }

  void SetRow(int row, int field, const std::string& value) {
    ASSERT_TRUE(qor::SetSettingsValue(row, 0, field, value)) << row << "." << field;
  }
  std::string StoredDigest() const { return qor::ReadSettingsValue(qor::LoginRow, 2); }

  // One login of a new session: the gate's login step with the person's steps.
  bool Login(std::deque<std::function<std::string()>> steps) {
    qor::State().LoginPassed.clear();
    driver_.steps = std::move(steps);
    return qor::CheckSessionLogin();
  }
  static std::function<std::string()> Do(std::string actions) {
    return [actions] { return actions; };
  }
  // Lets seconds pass while the window is open, then does actions.
  static std::function<std::string()> After(int seconds, std::string actions) {
    return [seconds, actions] {
      sys::Clock::Instance().Advance(seconds * 1000LL);
      return actions;
    };
  }
  std::string Hint() const { return driver_.window->Label7.Caption(); }
  // The code of the last reset mail.
  std::string MailedCode() const {
    auto mails = server_->Received();
    if (mails.empty()) return {};
    std::smatch m;
    std::regex code("【登录密码】([0-9]{6})。");
    return std::regex_search(mails.back().body, m, code) ? m[1].str() : std::string();
  }
  std::vector<std::string> MessageBoxes() const {
    std::vector<std::string> out;
    for (const auto& box : driver_.MessageBoxes())
      out.push_back(box.request.title + ": " + box.request.prompt + " (" + std::to_string(box.request.buttons) + ")");
    return out;
  }
  // A fresh window refuses this password: it shows the wrong-password message.
  bool PasswordRefused(const std::string& password) {
    const std::size_t before = driver_.MessageBoxes().size();
    bool passed = Login({Do("set txtPassword " + password + "; click PushButton_Login")});
    return !passed && driver_.MessageBoxes().size() == before + 1;
  }

  // A trigger on the settings rows refuses every change of them, or no longer.
  void RefuseSettingsChanges(bool refuse) {
    db::Connection cn(qor::ConnectionString((machine_.Program() / "QORBase.db").string()));
    cn.Execute(refuse ? "CREATE TRIGGER refuse_settings BEFORE UPDATE ON colourset BEGIN SELECT RAISE(ABORT, 'refused'); END"
                      : "DROP TRIGGER refuse_settings");
  }
  // A reset's mailed code whose countdown ended while the settings rows refused the new password
  // that would replace it (they still refuse changes after); the code.
  std::string CodeSpentUnreplaced() {
    std::string code;
    EXPECT_FALSE(Login({Do(kResetRequest), [&] {
                          code = MailedCode();
                          RefuseSettingsChanges(true);
                          sys::Clock::Instance().Advance(300 * 1000LL);
                          EXPECT_FALSE(driver_.window->Loaded());
                          return std::string();
                        }}));
    return code;
  }

  qortest::TempMachine machine_;
  LoginDriver driver_;
  forms::ScopedUiDriver scope_{driver_};
  LocalMailServer* server_ = nullptr;
};

const std::string kWrongPassword = "登陆提醒: 请输入正确密码，忘记可登录安全邮箱找回 (16)";

TEST_F(StartLoginTest, NoLoginWhenTheSwitchIsNotOne) {
  for (const std::string& stored : {qor::CipherText("0", "write"), std::string(), qor::CipherText("2", "write")}) {
    SetRow(2, 1, stored);
    EXPECT_TRUE(Login({}));
    EXPECT_EQ(qor::State().LoginPassed, "1");
  }
  EXPECT_EQ(driver_.windowsShown, 0);
}

TEST_F(StartLoginTest, MissingSystemDatabaseRefusesSilently) {
  fs::remove(machine_.Program() / "QORBase.db");
  EXPECT_FALSE(Login({}));
  EXPECT_TRUE(qor::State().LoginPassed.empty());
  EXPECT_EQ(driver_.windowsShown, 0);
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

TEST_F(StartLoginTest, RightPasswordPassesOncePerSession) {
  EXPECT_TRUE(Login({Do("set txtPassword secret; click PushButton_Login")}));
  EXPECT_EQ(qor::State().LoginPassed, "1");
  EXPECT_EQ(driver_.windowsShown, 1);
  EXPECT_EQ(driver_.Lines().back(), "form frm_start_login closed");
  // Later commands of the same session ask no more.
  EXPECT_TRUE(qor::CheckSessionLogin());
  EXPECT_EQ(driver_.windowsShown, 1);
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  // Enter in the field logs in as the button does; the password is masked, an address is not.
  EXPECT_TRUE(Login({[this] {
    EXPECT_EQ(driver_.window->txtPassword.PasswordChar(), "*");
    driver_.window->Label1.Click.Raise();
    EXPECT_EQ(driver_.window->txtPassword.PasswordChar(), "");
    driver_.window->Label1.Click.Raise();
    driver_.window->txtPassword.Text = kPassword;
    return std::string("key txtPassword enter");
  }}));
}

TEST_F(StartLoginTest, WrongPasswordClosesTheWindowThenSaysSo) {
  const std::string digest = StoredDigest();
  EXPECT_FALSE(Login({Do("set txtPassword secreT; click PushButton_Login")}));
  EXPECT_TRUE(qor::State().LoginPassed.empty());
  EXPECT_EQ(MessageBoxes(), std::vector<std::string>{kWrongPassword});
  // The window was gone before the message: one attempt per window.
  EXPECT_EQ(driver_.Lines()[driver_.Lines().size() - 2], "form frm_start_login closed");
  EXPECT_EQ(StoredDigest(), digest);
}

TEST_F(StartLoginTest, ShortTextsNeitherLogInNorReset) {
  // The button stays disabled below three characters; Enter then closes like "关闭".
  EXPECT_FALSE(Login({[this] {
    driver_.window->txtPassword.Text = "ab";
    EXPECT_FALSE(driver_.window->PushButton_Login.Enabled());
    return std::string("key txtPassword enter");
  }}));
  EXPECT_FALSE(Login({Do("click Label1; set txtPassword ab; key txtPassword enter")}));
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  EXPECT_TRUE(server_->Received().empty());
  EXPECT_TRUE(qor::State().LoginPassed.empty());
}

TEST_F(StartLoginTest, WithoutAStoredPasswordAnyTextPasses) {
  SetRow(2, 2, "");
  EXPECT_TRUE(Login({Do("set txtPassword xyz; click PushButton_Login")}));
}

TEST_F(StartLoginTest, ResetToAnotherMailboxIsRefused) {
  const std::string digest = StoredDigest();
  EXPECT_FALSE(Login({Do("click Label1; set txtPassword other@example.com; click PushButton_Login"), [this] {
                        EXPECT_EQ(Hint(), "邮箱地址不正确，或不能发送邮件");
                        EXPECT_EQ(driver_.window->Label3.Caption(), "邮 箱");
                        EXPECT_EQ(driver_.window->txtPassword.Text(), "");
                        EXPECT_FALSE(driver_.window->Timer1.Enabled());
                        return std::string("click PushButton_exit");
                      }}));
  EXPECT_TRUE(server_->Received().empty());
  EXPECT_EQ(StoredDigest(), digest);
  EXPECT_TRUE(PasswordRefused("wrong") && !PasswordRefused(kPassword));
}

TEST_F(StartLoginTest, MailedCodeIsThePasswordUntilTheCountdownEnds) {
  std::string code;
  EXPECT_TRUE(Login({Do(kResetRequest), [&] {
                       code = MailedCode();
                       EXPECT_EQ(Hint(), "重置密码已发送邮箱，请登录查看");
                       EXPECT_EQ(driver_.window->Label3.Caption(), "密 码");
                       EXPECT_EQ(driver_.window->PushButton_Login.Caption(), "登录");
                       return std::string("click Label3");
                     },
                     After(298, "click Label3"), [&] {
                       EXPECT_EQ(Hint(), "登录密码3秒后失效，请输入");
                       return "set txtPassword " + code + "; click PushButton_Login";
                     }}));
  ASSERT_EQ(code.size(), 6u);
  const auto mails = server_->Received();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].envelopeTo, std::vector<std::string>{kSafetyMailbox});
  EXPECT_EQ(mails[0].subject, "重置密码");
  // The code stays the password in later sessions; the old password is gone since the mail.
  EXPECT_EQ(StoredDigest(), qor::HashPasswordText(code));
  EXPECT_TRUE(Login({Do("set txtPassword " + code + "; click PushButton_Login")}));
  EXPECT_TRUE(PasswordRefused(kPassword));
}

// A wrong code counts as a wrong password: it ends the window, and the code with it, for good.
TEST_F(StartLoginTest, AWrongCodeEndsTheWindowAndSpoilsTheCode) {
  std::string code;
  EXPECT_FALSE(Login({Do(kResetRequest), [&] {
                        code = MailedCode();
                        return std::string("set txtPassword 000000; click PushButton_Login");
                      }}));
  ASSERT_EQ(code.size(), 6u);
  EXPECT_EQ(MessageBoxes(), std::vector<std::string>{kWrongPassword});
  EXPECT_NE(StoredDigest(), qor::HashPasswordText(code));
  EXPECT_TRUE(PasswordRefused(code));
}

// Codes are mailed three times in a row at most: a fourth request is refused on orange until an hour
// after the last mail, and a login that passes starts the count anew.
TEST_F(StartLoginTest, ResetCodesAreMailedThreeTimesInARowAtMost) {
  auto reset = [&](const std::string& hint) {
    EXPECT_FALSE(Login({Do(kResetRequest), [&, hint] {
                          EXPECT_EQ(Hint(), hint);
                          return std::string("click PushButton_exit");
                        }}));
  };
  const std::string sent = "重置密码已发送邮箱，请登录查看", refused = "重设密码次数过多，请1小时后再试";
  for (int i = 0; i < 3; ++i) reset(sent);
  reset(refused);
  EXPECT_EQ(server_->Received().size(), 3u);
  sys::Clock::Instance().Advance(59 * 60 * 1000LL);
  reset(refused);
  sys::Clock::Instance().Advance(60 * 1000LL);
  std::string code;
  EXPECT_TRUE(Login({Do(kResetRequest), [&] {
                       code = MailedCode();
                       return "set txtPassword " + code + "; click PushButton_Login";
                     }}));
  EXPECT_EQ(server_->Received().size(), 4u);
  for (int i = 0; i < 3; ++i) reset(sent);
  EXPECT_EQ(server_->Received().size(), 7u);
}

// A reset whose new password the database refuses to store (a trigger aborts every change of the
// settings rows): the mail went out, but the hint says the password was not reset, no code is
// pending, and the old password still opens the login while the mailed code does not.
TEST_F(StartLoginTest, AResetWhosePasswordIsNotStoredSaysSoAndKeepsTheOldPassword) {
  const std::string digest = StoredDigest();
  RefuseSettingsChanges(true);
  EXPECT_FALSE(Login({Do(kResetRequest), [this] {
                        EXPECT_EQ(Hint(), "密码未能重设，原密码不变，请稍后再试");
                        EXPECT_EQ(driver_.window->Label7.BackColor(), qor::LoginWindow::kOrange);
                        EXPECT_FALSE(driver_.window->Timer1.Enabled());
                        EXPECT_EQ(driver_.window->Label4.Caption(), "");
                        EXPECT_EQ(driver_.window->Label3.Caption(), "邮 箱");
                        return std::string("click PushButton_exit");
                      }}));
  ASSERT_EQ(server_->Received().size(), 1u);
  EXPECT_EQ(StoredDigest(), digest);
  EXPECT_TRUE(PasswordRefused(MailedCode()));
  EXPECT_TRUE(Login({Do("set txtPassword secret; click PushButton_Login")}));
}

TEST_F(StartLoginTest, ExpiredCodeClosesTheWindowAndOpensNothing) {
  std::string code;
  EXPECT_FALSE(Login({Do(kResetRequest), [&] {
                        code = MailedCode();
                        // The close box is refused while a code is pending.
                        EXPECT_FALSE(driver_.window->Unload(forms::vbFormControlMenu));
                        EXPECT_EQ(Hint(), "本次忽略，请点击关闭按钮退出");
                        sys::Clock::Instance().Advance(299 * 1000LL);
                        EXPECT_TRUE(driver_.window->Loaded());
                        sys::Clock::Instance().Advance(1000);
                        EXPECT_FALSE(driver_.window->Loaded());
                        return std::string();
                      }}));
  ASSERT_EQ(code.size(), 6u);
  EXPECT_TRUE(PasswordRefused(code));
  EXPECT_TRUE(PasswordRefused(kPassword));
}

// The countdown ends while the settings rows take no new password (a trigger refuses every change):
// the person is told, and the mailed code opens no login, neither then nor once the rows take changes
// again, when the next login replaces it.
TEST_F(StartLoginTest, ACodeWhoseTimeRanOutUnreplacedIsToldAndOpensNothing) {
  const std::string code = CodeSpentUnreplaced();
  ASSERT_EQ(code.size(), 6u);
  const std::vector<std::string> boxes = MessageBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "登陆提醒: 密码未能重设，邮件中的登录密码已失效，请稍后再试 (48)");
  EXPECT_EQ(StoredDigest(), qor::HashPasswordText(code));
  EXPECT_TRUE(PasswordRefused(code));
  RefuseSettingsChanges(false);
  EXPECT_TRUE(PasswordRefused(code));
  EXPECT_NE(StoredDigest(), qor::HashPasswordText(code));
  EXPECT_TRUE(PasswordRefused(code));
}

// The spent code is kept on the machine, not by the run alone: the host started anew on the same
// machine folder, the rows taking changes again, refuses it at the login of 初始设置.
TEST_F(StartLoginTest, ACodeSpentInOneRunOpensNoLoginInTheNext) {
  const std::string code = CodeSpentUnreplaced();
  ASSERT_EQ(code.size(), 6u);
  RefuseSettingsChanges(false);
  ASSERT_EQ(qortest::InstallAddin(machine_.Machine(), machine_.Program()).status, 0);
  const qortest::HostRun run = qortest::RunHostScript(
      "new\nform frm_start_login set txtPassword " + code + "; click PushButton_Login\nclick Button10\n",
      machine_.Machine(), machine_.Program());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("msgbox [登陆提醒] 请输入正确密码，忘记可登录安全邮箱找回"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("form Frm_system shown"), std::string::npos) << run.out;
}

TEST_F(StartLoginTest, ClosingWithAPendingCodeSpoilsIt) {
  std::string code;
  EXPECT_FALSE(Login({Do(kResetRequest), [&] {
                        code = MailedCode();
                        return std::string("click PushButton_exit");
                      }}));
  ASSERT_EQ(code.size(), 6u);
  EXPECT_TRUE(PasswordRefused(code));
  EXPECT_TRUE(PasswordRefused(kPassword));
  // A window its driver leaves open with a code pending ends the same way.
  EXPECT_FALSE(Login({Do(kResetRequest), [&] {
                        code = MailedCode();
                        return std::string();
                      }}));
  EXPECT_TRUE(PasswordRefused(code));
}

// The other program stores a new password while this window's code is pending: closing the window,
// or the code's time running out, spoils only the code, and the password set since still opens.
TEST_F(StartLoginTest, APasswordSetSinceTheCodeWasMailedOutlivesIt) {
  const std::string since = qor::HashPasswordText("newpass9");
  for (const char* end : {"click PushButton_exit", ""}) {
    SCOPED_TRACE(*end ? "closed" : "expired");
    std::string code;
    EXPECT_FALSE(Login({Do(kResetRequest), [&] {
                          code = MailedCode();
                          EXPECT_TRUE(qor::SetSettingsValue(qor::LoginRow, 0, 2, since));
                          if (!*end) sys::Clock::Instance().Advance(300 * 1000LL);
                          return std::string(end);
                        }}));
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(StoredDigest(), since);
    EXPECT_TRUE(PasswordRefused(code));
    EXPECT_TRUE(Login({Do("set txtPassword newpass9; click PushButton_Login")}));
  }
}

// The settings rows cannot be read when the window with a pending code is closed (the system
// database went away meanwhile): the code cannot be replaced, the person is told so, and it stays
// spent once the database is back.
TEST_F(StartLoginTest, APendingCodeClosedWhileTheRowsCannotBeReadIsToldSpent) {
  const fs::path base = machine_.Program() / "QORBase.db", away = machine_.Root() / "QORBase.away";
  std::string code;
  EXPECT_FALSE(Login({Do(kResetRequest), [&] {
                        code = MailedCode();
                        fs::rename(base, away);
                        return std::string("click PushButton_exit");
                      }}));
  fs::rename(away, base);
  ASSERT_EQ(code.size(), 6u);
  ASSERT_FALSE(MessageBoxes().empty());
  EXPECT_EQ(MessageBoxes().back(), "登陆提醒: 密码未能重设，邮件中的登录密码已失效，请稍后再试 (48)");
  EXPECT_TRUE(PasswordRefused(code));
}

TEST_F(StartLoginTest, SecondResetReplacesTheCodeAndCountsOn) {
  std::string second;
  EXPECT_TRUE(Login({Do(kResetRequest), After(100, "click Label1; set txtPassword safe.box@example.com; click PushButton_Login"),
                     [&] {
                       auto mails = server_->Received();
                       EXPECT_EQ(mails.size(), 2u);
                       second = MailedCode();
                       return std::string("click Label3");
                     },
                     After(199, "click Label3"), [&] {
                       // 300 seconds from the first mail: one second left.
                       EXPECT_EQ(driver_.window->Label2.Caption(), "1");
                       return "set txtPassword " + second + "; click PushButton_Login";
                     }}));
}

}  // namespace

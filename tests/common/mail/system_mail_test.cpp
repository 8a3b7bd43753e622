// The reset-code mail on a copy of the seed system database, sent to the local SMTP server.
#include "common/system_mail.h"

#include <filesystem>
#include <fstream>

#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "platform/db/connection.h"
#include "tests/common/mail/mail_test_support.h"

namespace {

namespace fs = std::filesystem;
using qortest::LocalMailServer;
using BoxList = std::vector<std::string>;

// SetUp stores this address in row 2, field 3 as the safety mailbox. SendSystemMail has to be
// called with exactly the same text to send anything.
constexpr const char* kSafetyMailbox = "safe.box@example.com";
// Both body checks compare the whole text: the prefix 【登录密码】, the six digits, then this tail. A
// change to the mail's wording has to be repeated here.
constexpr const char* kBodyEnd = "。尊敬的客户，您正在使用密码验证码登录，3分钟内有效。【Morvel工具箱】";

// Passing true to MailTest copies the program files, which puts the seed QORBase.db into the
// machine's program folder. Each test then changes its own copy.
class SystemMailTest : public qortest::MailTest {
 protected:
  SystemMailTest() : MailTest(true) {}
  void SetUp() override {
    // The base step comes first because it sets server_, and row 4, field 4 below needs the
    // server's port.
    MailTest::SetUp();
    // A path cached by an earlier test would point into that test's machine, so the caches are
    // emptied before the database is used and again in TearDown.
    qor::RuntimeState().ClearPathCaches();
    // Probing the local host lets the network check pass on a computer without internet access.
    qor::SetSystemMailProbeHost("127.0.0.1");
    ASSERT_TRUE(fs::exists(Database())) << "the seed database was not built";
    // The mailbox, login, server, port and sender name are stored enciphered, while the two values
    // of row 6 are plain text.
    SetRow(2, 3, qor::CipherText(kSafetyMailbox, "write"));
    SetRow(4, 1, qor::CipherText(LocalMailServer::kUser, "write"));
    SetRow(4, 2, qor::CipherText(LocalMailServer::kPassword, "write"));
    SetRow(4, 3, qor::CipherText("127.0.0.1", "write"));
    SetRow(4, 4, qor::CipherText(std::to_string(server_->SmtpPort()), "write"));
    SetRow(5, 3, qor::CipherText("Morvel工具箱", "write"));
    SetRow(6, 1, "1");
    SetRow(6, 2, "0");
  }
  void TearDown() override {
    // The probe host outlives the fixture, so it is put back for tests that run later in the same
    // process.
    qor::SetSystemMailProbeHost("www.baidu.com");
    qor::RuntimeState().ClearPathCaches();
  }

  fs::path Database() const { return machine_.Program() / "QORBase.db"; }
  // A failed ASSERT leaves just this helper, not the calling test; the row.field message tells
  // which setting was refused.
  void SetRow(int row, int field, const std::string& value) {
    ASSERT_TRUE(qor::SetSettingsValue(row, 0, field, value)) << row << "." << field;
  }
};

TEST_F(SystemMailTest, SendsTheCodeToTheSafetyMailbox) {
  // The one text argument is split: 重置密码 becomes the subject and 483920 goes into the body behind
  // its prefix.
  ASSERT_TRUE(qor::SendSystemMail(kSafetyMailbox, "重置密码483920"));
  EXPECT_EQ(Boxes(), BoxList{});
  const auto mails = server_->Received();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].envelopeTo, std::vector<std::string>{kSafetyMailbox});
  EXPECT_EQ(mails[0].subject, "重置密码");
  EXPECT_EQ(mails[0].body, std::string("【登录密码】483920") + kBodyEnd);
  EXPECT_EQ(mails[0].from, "Morvel工具箱 <sender@example.com>");
  EXPECT_EQ(mails[0].authenticatedAs, LocalMailServer::kUser);
}

TEST_F(SystemMailTest, NoOtherAddressGetsTheMail) {
  // The comparison is exact: a change of case or one blank before or after the address is enough
  // for a refusal, and the refusal shows no box.
  for (const char* address : {"SAFE.BOX@example.com", "safe.box@example.com ", " safe.box@example.com",
                              "other@example.com", ""}) {
    EXPECT_FALSE(qor::SendSystemMail(address, "重置密码483920")) << address;
  }
  SetRow(2, 3, "");  // a safety mailbox that was never stored matches nothing
  EXPECT_FALSE(qor::SendSystemMail("", "重置密码483920"));
  EXPECT_EQ(Boxes(), BoxList{});
  EXPECT_TRUE(server_->Received().empty());
}

TEST_F(SystemMailTest, WithoutNetworkOnlyTheNoticeIsShown) {
  // The recipient is the right one, so the probe is the sole reason for the refusal. The check
  // comes before any sending, and its notice is a timed box of 2000 ms.
  qor::SetSystemMailProbeHost("");
  EXPECT_FALSE(qor::SendSystemMail(kSafetyMailbox, "重置密码483920"));
  EXPECT_EQ(Boxes(), BoxList{"timedbox [没有连接网络] 分发邮件需联网，请确认再试 (2000)"});
  EXPECT_TRUE(server_->Received().empty());
}

TEST_F(SystemMailTest, MissingDatabaseOrRowsGiveFalseSilently) {
  {
    // The inner block closes this connection before the mail code opens the database and before
    // the file is removed further down.
    db::Connection cn = db::Connection::OpenFile(Database());
    cn.Execute("DELETE FROM colourset WHERE 序号 = 6");
  }
  EXPECT_FALSE(qor::SendSystemMail(kSafetyMailbox, "重置密码483920"));
  fs::remove(Database());
  // Without this the lookup could still use the path found while the file existed.
  qor::RuntimeState().ClearPathCaches();
  EXPECT_FALSE(qor::SendSystemMail(kSafetyMailbox, "重置密码483920"));
  EXPECT_EQ(Boxes(), BoxList{});
  EXPECT_TRUE(server_->Received().empty());
}

TEST_F(SystemMailTest, JmailInTheProgramFolderChoosesTheJmailSender) {
  // jmail takes the port with the server name; CDO cannot connect to such a name.
  SetRow(4, 3, qor::CipherText("127.0.0.1:" + std::to_string(server_->SmtpPort()), "write"));
  EXPECT_FALSE(qor::SendSystemMail(kSafetyMailbox, "重置密码111111"));
  EXPECT_EQ(Boxes(), BoxList{"msgbox [Morvel工具箱] 网络未连接! "});

  // An empty file is enough, since its presence alone selects the sender. The settings stay as
  // they were, so the success that follows comes from this file.
  std::ofstream(machine_.Program() / "jmail.dll") << "";
  ASSERT_TRUE(qor::SendSystemMail(kSafetyMailbox, "重置密码222222"));
  const auto mails = server_->Received();
  // One mail, carrying 222222, also shows that the failed attempt with 111111 delivered nothing.
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].body, std::string("【登录密码】222222") + kBodyEnd);
}

}  // namespace

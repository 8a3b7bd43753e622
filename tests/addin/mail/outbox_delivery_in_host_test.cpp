// The outbox sent from qorhost to the local SMTP server when not every mail can go out as its row
// names it: a recipient that is no address, an answer the server never gives, a mail larger than the
// server takes. Each mail reaches every recipient once or nobody, and the person is told which row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/addin/frame/seen_in_host.h"
#include "tests/addin/mail/mail_in_host.h"

namespace {

namespace fs = std::filesystem;
using qortest::MailHostTest;

const std::string kStates = "sql QORBase.db \"SELECT 序号, 发送状态 FROM 发件箱 ORDER BY 序号\"\n";

// A name typed without its address in 收件人, an address without its domain in 抄送: both rows are
// named and held back; the whole row goes out and alone counts as sent.
TEST_F(MailHostTest, ARecipientThatIsNoAddressHoldsItsMailBackAndIsNamed) {
  const std::string seen = qortest::SeenInHost(
      m,
      "new\n" + SenderLines() +
          SavedOutboxLines({"wang@example.com;李工||One|Body", "zhao@example.com|qian@example.com;li@example|Two|Body",
                            "c@example.com||Three|Body"}) +
          "answer yes 将发送\nclick Button231\n" + kStates,
      "none");
  EXPECT_NE(seen.find("第2行收件人不是有效的邮件地址，不发送：李工\\n第3行抄送不是有效的邮件地址，不发送：li@example"),
            std::string::npos)
      << seen;
  EXPECT_NE(seen.find("将发送【1】封邮件"), std::string::npos) << seen;
  EXPECT_EQ(Subjects(), (std::vector<std::string>{"Three"})) << seen;
  EXPECT_NE(seen.find("1\t\n2\t\n3\tTRUE\n"), std::string::npos) << seen;
}

// The server takes the second mail and drops the connection before it answers: the mail arrives
// once (no resend), the run stops there, and the person is told that row's mail may have arrived;
// it stays unsent on the sheet and in the table. A second click sends it again once, by choice.
TEST_F(MailHostTest, AMailWhoseAnswerIsLostArrivesOnceAndIsNotMarked) {
  const std::string seen = qortest::SeenInHost(
      m,
      "new\n" + SenderLines() +
          SavedOutboxLines({"a@example.com||One|Body", "lost@example.com||Two|Body", "c@example.com||Three|Body"}) +
          "answer yes 将发送\nclick Button231\ndump 发件箱!G2:G4\n" + kStates,
      "none");
  EXPECT_EQ(Subjects(), (std::vector<std::string>{"One", "Two"})) << seen;
  EXPECT_NE(seen.find("邮件可能已送达"), std::string::npos) << seen;
  EXPECT_NE(seen.find("notice 邮件发送失败，请检查后再次发送\\n第3行的邮件已发出但服务器未确认，可能已送达，未标记为已发送"),
            std::string::npos)
      << seen;
  EXPECT_NE(seen.find("TRUE\n\n\n1\tTRUE\n2\t\n3\t\n"), std::string::npos) << seen;
}

// A 2 MiB attachment to a server that takes 1 MiB (and says so): the person is told the mail is too
// large and what the server takes, not that an address or the password is wrong; nothing arrives.
TEST_F(MailHostTest, AMailTooLargeForTheServerIsToldAsSuchWithTheServersLimit) {
  const fs::path big = m.Root() / "大文件.bin";
  std::ofstream(big, std::ios::binary) << std::string(2 * 1024 * 1024, 'x');
  const std::string seen = qortest::SeenInHost(
      m,
      "new\n" + SenderLines(server.SmallSmtpPort()) + SavedOutboxLines({"a@example.com||Big|Body|" + big.string()}) +
          "answer yes 将发送\nclick Button231\n" + kStates,
      "none");
  EXPECT_NE(seen.find("邮件太大，邮件服务器不接收：服务器最多接收1 MB的邮件"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("收信邮件地址不存在"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("用户名或密码错误"), std::string::npos) << seen;
  EXPECT_TRUE(server.Received().empty()) << seen;
  EXPECT_NE(seen.find("1\t\n"), std::string::npos) << seen;
}

}  // namespace

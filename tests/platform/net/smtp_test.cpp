// Mails sent through a real SMTP server on 127.0.0.1 and read back with an independent decoder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/net/smtp.h"
#include "tests/platform/net/support/local_mail_server.h"

namespace {

namespace fs = std::filesystem;
using qortest::LocalMailServer;

// Bodies are compared without carriage returns, so a test can mix "\n" and "\r\n" in what it sends
// and still check every other character.
std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

class SmtpTest : public ::testing::Test {
 protected:
  // The server is shared by the whole test program, so messages left by an earlier test are
  // cleared first; otherwise the counts of received mails would be off. The process id in the
  // folder name keeps test programs running at the same time apart.
  void SetUp() override {
    server_ = &LocalMailServer::Shared();
    ASSERT_TRUE(server_->Started()) << "the local mail server did not start";
    server_->Clear();
    folder_ = fs::temp_directory_path() / ("qor-smtp-test-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Sets only the address, port and time-out; tests that need a login, TLS or another port change
  // the copy they get.
  net::SmtpAccount Account() const {
    net::SmtpAccount account;
    account.host = "127.0.0.1";
    account.port = server_->SmtpPort();
    account.timeoutSeconds = 10;
    return account;
  }
  net::MailMessage Message() const {
    net::MailMessage message;
    message.fromAddress = LocalMailServer::kUser;
    message.to = {"reader@example.com"};
    message.subject = "test";
    message.body = "hello";
    return message;
  }
  // The name is taken as UTF-8, so Chinese file names work, and binary mode keeps the bytes as
  // given. The stream is a temporary that closes at the end of its statement, so the file is
  // complete before its path is returned.
  fs::path WriteFile(const std::string& name, const std::string& data) const {
    const fs::path path = folder_ / fs::u8path(name);
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }

  LocalMailServer* server_ = nullptr;
  fs::path folder_;
};

TEST_F(SmtpTest, ChineseMailWithTwoAttachmentsArrivesIntact) {
  std::string binary;
  // Every byte value three times, 768 bytes in all: zero bytes, line breaks and bytes above 127
  // must all survive the transfer.
  for (int i = 0; i < 256 * 3; ++i) binary += static_cast<char>(i % 256);
  const std::string text = "序号,名称\r\n1,螺栓\r\n";
  net::MailMessage message = Message();
  message.fromName = "质检部 张工";
  message.to = {"reader@example.com", "second@example.com"};
  message.cc = {"copy@example.com"};
  // Too long for one header line and not ASCII, so it arrives equal only if the encoded pieces
  // join again without a lost or added character.
  message.subject = "【提醒】第3批次检验超差，请及时处理（共两个附件）— 这是一个很长的主题，用来检查折行后仍能完整还原";
  // Holds both kinds of line end and a line with a single dot. In SMTP such a line ends the
  // message data, so a dot sent without being doubled would cut the body there.
  message.body = "各位好：\n\n附件是本周的检验记录。\r\n请查收。\r\n.\r\n以点开头的行也要完整。";
  message.attachments = {WriteFile("检验记录.csv", text), WriteFile("data.bin", binary)};

  const net::SmtpResult result = net::SendMail(Account(), message);
  ASSERT_TRUE(result.ok()) << result.message;

  const auto mails = server_->Received();
  ASSERT_EQ(mails.size(), 1u);
  const auto& mail = mails[0];
  EXPECT_EQ(mail.subject, message.subject);
  EXPECT_EQ(WithoutCr(mail.body), WithoutCr(message.body));
  EXPECT_EQ(mail.from, "质检部 张工 <sender@example.com>");
  EXPECT_EQ(mail.to, "reader@example.com, second@example.com");
  EXPECT_EQ(mail.cc, "copy@example.com");
  EXPECT_EQ(mail.envelopeFrom, "sender@example.com");
  // The envelope holds the copy recipient too, after those of To: the server delivers by the
  // envelope, not by the headers.
  EXPECT_EQ(mail.envelopeTo, (std::vector<std::string>{"reader@example.com", "second@example.com", "copy@example.com"}));
  ASSERT_EQ(mail.attachments.size(), 2u);
  EXPECT_EQ(mail.attachments[0].name, "检验记录.csv");
  EXPECT_EQ(mail.attachments[0].data, text);
  EXPECT_EQ(mail.attachments[1].name, "data.bin");
  EXPECT_EQ(mail.attachments[1].data, binary);
  EXPECT_FALSE(mail.date.empty());
  EXPECT_NE(mail.messageId.find("@example.com>"), std::string::npos) << mail.messageId;
  EXPECT_TRUE(mail.authenticatedAs.empty());
}

TEST_F(SmtpTest, LogsInWhenAskedAndReportsARefusedLogin) {
  net::SmtpAccount account = Account();
  // Message() uses the same address as the login, so authenticatedAs is what proves that a login
  // took place; the sender alone would look the same without one.
  account.authenticate = true;
  account.user = LocalMailServer::kUser;
  account.password = LocalMailServer::kPassword;
  ASSERT_TRUE(net::SendMail(account, Message()).ok());
  ASSERT_EQ(server_->Received().size(), 1u);
  EXPECT_EQ(server_->Received()[0].authenticatedAs, LocalMailServer::kUser);

  // Without this the mail of the successful login would still be there, and the check for an empty
  // list at the end would fail.
  server_->Clear();
  account.password = "Wrong-Pass#9";
  const net::SmtpResult refused = net::SendMail(account, Message());
  EXPECT_EQ(refused.failure, net::SmtpFailure::LoginRefused);
  // 535 is SMTP's reply for refused credentials. The message meant for display must not repeat the
  // password that was tried.
  EXPECT_EQ(refused.replyCode, 535);
  EXPECT_EQ(refused.message.find(account.password), std::string::npos) << refused.message;
  EXPECT_TRUE(server_->Received().empty());
}

TEST_F(SmtpTest, FailuresComeBackAsResults) {
  struct Case {
    const char* what;
    net::SmtpFailure expected;
    // Gets a fresh valid account and message for each case and spoils one thing, so the failure
    // reported can come only from that change.
    std::function<void(net::SmtpAccount&, net::MailMessage&)> change;
  };
  // The cases cover the connection, the envelope, the attachments and TLS. The recipient with a
  // line break would, if passed on as it is, end its own RCPT command and add a second recipient;
  // it has to come back as BadAddress.
  const Case cases[] = {
      {"closed port", net::SmtpFailure::ConnectFailed,
       [](auto& account, auto&) { account.port = qortest::ClosedLocalPort(); }},
      {"empty server", net::SmtpFailure::ConnectFailed, [](auto& account, auto&) { account.host.clear(); }},
      {"server name with a path", net::SmtpFailure::ConnectFailed,
       [](auto& account, auto&) { account.host = "127.0.0.1/x"; }},
      {"refused recipient", net::SmtpFailure::RecipientRefused,
       [](auto&, auto& message) { message.to = {"nobody@example.com"}; }},
      {"no recipient", net::SmtpFailure::NoRecipient, [](auto&, auto& message) { message.to.clear(); }},
      {"no sender", net::SmtpFailure::NoSender, [](auto&, auto& message) { message.fromAddress.clear(); }},
      {"recipient with a line break", net::SmtpFailure::BadAddress,
       [](auto&, auto& message) { message.to = {"reader@example.com>\r\nRCPT TO:<victim@example.com"}; }},
      {"missing attachment", net::SmtpFailure::Attachment,
       [](auto&, auto& message) { message.attachments = {"/nonexistent/file.txt"}; }},
      {"STARTTLS the server lacks", net::SmtpFailure::Tls,
       [](auto& account, auto&) { account.security = net::SmtpSecurity::StartTls; }},
  };
  for (const Case& c : cases) {
    net::SmtpAccount account = Account();
    net::MailMessage message = Message();
    c.change(account, message);
    const net::SmtpResult result = net::SendMail(account, message);
    EXPECT_EQ(result.failure, c.expected) << c.what << ": " << result.message;
    EXPECT_FALSE(result.message.empty()) << c.what;
  }
  // TLS from the first byte against a plain server fails too (how exactly depends on the TLS library).
  net::SmtpAccount tls = Account();
  tls.security = net::SmtpSecurity::Tls;
  EXPECT_FALSE(net::SendMail(tls, Message()).ok());
  // Nothing is cleared between the cases, so this one check covers all of them and the TLS
  // attempt: none left a message on the server.
  EXPECT_TRUE(server_->Received().empty());
}

TEST_F(SmtpTest, SubjectWithLineBreaksStaysOneHeader) {
  net::MailMessage message = Message();
  // Carriage return and line feed each come back as a space, hence the two spaces in the expected
  // subject. The envelope shows that the text after the break named no further recipient, and the
  // raw message that it began no header line.
  message.subject = "报告\r\nBcc: victim@example.com";
  ASSERT_TRUE(net::SendMail(Account(), message).ok());
  const auto mails = server_->Received();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].envelopeTo, std::vector<std::string>{"reader@example.com"});
  EXPECT_EQ(mails[0].subject, "报告  Bcc: victim@example.com");
  EXPECT_EQ(mails[0].raw.find("\r\nBcc:"), std::string::npos);
}

}  // namespace

// What the server did with the message's data decides what a sender may do next: refused before the
// data (nothing went out), refused after it with the server's own reply, too large for the server
// (its SIZE known), or taken without an answer (the mail may have arrived).
TEST_F(SmtpTest, AResultTellsWhetherTheDataWentOutAndWhatTheServerSaid) {
  struct Case {
    const char* what;
    std::string to;
    bool small;  // to the server that takes at most 1 MiB, with a 2 MiB attachment
    net::SmtpFailure expected;
    bool dataSent;
    std::string reply;  // the start of the server's reply shown
    // How many messages the server holds afterwards. With the lost answer it is 1 although the
    // send is no success, so sending again could deliver the mail twice.
    std::size_t delivered;
  };
  // dataSent and delivered differ on purpose: a refusal after the data has dataSent true and
  // nothing delivered, while the message that is too large is refused before its data goes out.
  const Case cases[] = {
      {"recipient refused", "nobody@example.com", false, net::SmtpFailure::RecipientRefused, false, "550 ", 0},
      {"refused after the data", "rejected@example.com", false, net::SmtpFailure::Other, true,
       "554 5.7.1 Message refused by local policy", 0},
      {"too large", "reader@example.com", true, net::SmtpFailure::TooLarge, false, "552 ", 0},
      {"answer lost", "lost@example.com", false, net::SmtpFailure::Unconfirmed, true, "", 1},
  };
  // Twice the small server's limit of 1 MiB even before the attachment is encoded for mail, so the
  // message cannot fit.
  const fs::path big = WriteFile("big.bin", std::string(2 * 1024 * 1024, 'x'));
  for (const Case& c : cases) {
    // Each case counts its own deliveries, so what the case before left must go.
    server_->Clear();
    net::SmtpAccount account = Account();
    net::MailMessage message = Message();
    message.to = {c.to};
    if (c.small) {
      account.port = server_->SmallSmtpPort();
      message.attachments = {big};
    }
    const net::SmtpResult result = net::SendMail(account, message);
    EXPECT_EQ(result.failure, c.expected) << c.what << ": " << result.message;
    EXPECT_EQ(result.dataSent, c.dataSent) << c.what;
    // Only the start is compared, as the rest of the reply is the server's own wording. An empty
    // start matches any reply, so the next line asks for an empty reply in that case.
    EXPECT_EQ(result.serverReply.rfind(c.reply, 0), 0u) << c.what << ": " << result.serverReply;
    if (c.reply.empty()) EXPECT_EQ(result.serverReply, "") << c.what;
    // Compares two truths: the small server's limit must be reported in its case, and must not
    // appear in the others.
    EXPECT_EQ(result.sizeLimit == LocalMailServer::kSmallServerLimit, c.small) << c.what;
    EXPECT_EQ(server_->Received().size(), c.delivered) << c.what;
  }
}

// A server that announces a size limit and takes the small message: the limit is known, the mail
// arrives.
TEST_F(SmtpTest, AMessageWithinTheAnnouncedSizeGoesThrough) {
  net::SmtpAccount account = Account();
  account.port = server_->SmallSmtpPort();
  const net::SmtpResult result = net::SendMail(account, Message());
  ASSERT_TRUE(result.ok()) << result.message;
  // The limit is filled in on success too, not only when a message was too large.
  EXPECT_EQ(result.sizeLimit, LocalMailServer::kSmallServerLimit);
  EXPECT_EQ(server_->Received().size(), 1u);
}

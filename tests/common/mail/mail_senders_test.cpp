// The CDO and jmail senders against a real SMTP server on 127.0.0.1.
#include "common/mail_senders.h"

#include <filesystem>
#include <fstream>

#include "common/text_cipher.h"
#include "tests/common/mail/mail_test_support.h"

namespace {

namespace fs = std::filesystem;
using qortest::LocalMailServer;
using BoxList = std::vector<std::string>;

// Lets a body be compared by its text, whichever line ends the mail was transported with.
std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

class MailSendersTest : public qortest::MailTest {
 protected:
  // A working set of CDO settings for the local server; tests change single fields to bring about
  // a failure. It is built on each call because the port is known only while the server runs.
  qor::MailSenderSettings Settings() const {
    qor::MailSenderSettings settings;
    settings.SenderAddress = LocalMailServer::kUser;
    settings.SenderPassword = LocalMailServer::kPassword;
    settings.SmtpServer = "127.0.0.1";
    settings.SmtpPort = server_->SmtpPort();
    settings.SenderDisplayName = "质检部";
    settings.SmtpAuthenticate = "1";
    settings.SmtpUseSsl = "0";
    settings.MailTransport = "CDO";
    return settings;
  }
  // The jmail object takes the port with the server name.
  qor::MailSenderSettings JmailSettings() const {
    // The port moves into the server text and SmtpPort is 0. Authentication is set to "0" on
    // purpose: the jmail sender has to log in all the same.
    qor::MailSenderSettings settings = Settings();
    settings.SmtpServer = "127.0.0.1:" + std::to_string(server_->SmtpPort());
    settings.SmtpPort = 0;
    settings.SmtpAuthenticate = "0";
    settings.MailTransport = "";
    return settings;
  }
  std::string WriteFile(const std::string& name, const std::string& data) const {
    // The names hold Chinese characters in UTF-8, so they are converted explicitly. Binary mode
    // keeps the line ends as given, which the byte comparison of the attachments relies on.
    const fs::path path = machine_.Root() / fs::u8path(name);
    std::ofstream(path, std::ios::binary) << data;
    return path.string();
  }
};

TEST_F(MailSendersTest, CdoSendsToNormalisedRecipientsWithTheExistingAttachments) {
  const std::string sheet = WriteFile("检验记录.csv", "序号,名称\r\n1,螺栓\r\n");
  // The length 10 is given because the data holds a zero byte; taken as a plain literal it would
  // end after eight bytes.
  const std::string picture = WriteFile("photo.bin", std::string("\x89PNG\r\n\x1a\n\0\xff", 10));
  const std::string missing = (machine_.Root() / "missing.txt").string();

  // The recipient list mixes a name with angle brackets, a plain address and a closing ";", and
  // the second of the three attachments does not exist. The mail has to go out without complaint,
  // with two recipients and two files.
  ASSERT_TRUE(qor::SendMailByCdo(Settings(), "张三<reader@example.com>;second@example.com;", "copy@example.com",
                                 "【提醒】检验超差", "第一行\n第二行", sheet + ";" + missing + ";" + picture));
  EXPECT_EQ(Boxes(), BoxList{});

  const auto mails = server_->Received();
  ASSERT_EQ(mails.size(), 1u);
  const auto& mail = mails[0];
  // The envelope holds the bare addresses, with the copy address after the recipients; the empty
  // entry behind the last ";" adds none.
  EXPECT_EQ(mail.envelopeTo, (std::vector<std::string>{"reader@example.com", "second@example.com", "copy@example.com"}));
  EXPECT_EQ(mail.from, "质检部 <sender@example.com>");
  EXPECT_EQ(mail.authenticatedAs, LocalMailServer::kUser);
  EXPECT_EQ(mail.subject, "【提醒】检验超差");
  EXPECT_EQ(WithoutCr(mail.body), "第一行\n第二行");
  ASSERT_EQ(mail.attachments.size(), 2u);
  EXPECT_EQ(mail.attachments[0].name, "检验记录.csv");
  EXPECT_EQ(mail.attachments[0].data, "序号,名称\r\n1,螺栓\r\n");
  EXPECT_EQ(mail.attachments[1].name, "photo.bin");
  EXPECT_EQ(mail.attachments[1].data, std::string("\x89PNG\r\n\x1a\n\0\xff", 10));
}

TEST_F(MailSendersTest, CdoWithoutAuthenticationDoesNotLogIn) {
  qor::MailSenderSettings settings = Settings();
  settings.SmtpAuthenticate = "0";
  // Without a display name the sender is written as the bare address, with no angle brackets.
  settings.SenderDisplayName.clear();
  ASSERT_TRUE(qor::SendMailByCdo(settings, "reader@example.com", "", "s", "b", ""));
  ASSERT_EQ(server_->Received().size(), 1u);
  EXPECT_EQ(server_->Received()[0].authenticatedAs, "");
  EXPECT_EQ(server_->Received()[0].from, "sender@example.com");
}

TEST_F(MailSendersTest, ASendThatFailsTwiceIsTriedAThirdTime) {
  // The failed attempts stay silent: the caller sees plain success, no box is shown, and the
  // server holds a single copy.
  EXPECT_TRUE(qor::SendMailByCdo(Settings(), "flaky@example.com", "", "s", "b", ""));
  EXPECT_EQ(Boxes(), BoxList{});
  EXPECT_EQ(server_->Received().size(), 1u);
}

TEST_F(MailSendersTest, CdoFailuresShowTheirMessageAndGiveFalse) {
  // One way for a send to fail. The change is a function because it is applied to fresh settings
  // for each case, and the boxes are listed in the order they are shown.
  struct Case {
    const char* what;
    std::function<void(qor::MailSenderSettings&)> change;
    std::string recipients;
    qor::MailProgram program;
    BoxList boxes;
  };
  // The same text covers a refused login and a refused recipient.
  const std::string wrongLogin = "timedbox [请改正再发]  收信邮件地址不存在\r\r发件人的用户名或密码错误或未开IMTP服务 (3000)";
  // A list of separators alone counts as no recipient. An address with a line break is refused as
  // a whole, so its second line never becomes a header of its own. On a closed port the set-up
  // program shows a second box after the one the add-in shows.
  const Case cases[] = {
      {"no recipient", [](auto&) {}, ";", qor::MailProgram::AddIn, {"msgbox [Morvel工具箱] 错误! 收信人地址未填写"}},
      {"refused login", [](auto& s) { s.SenderPassword = "Wrong-Pass#9"; }, "reader@example.com",
       qor::MailProgram::AddIn, {wrongLogin}},
      {"refused recipient", [](auto&) {}, "nobody@example.com", qor::MailProgram::AddIn, {wrongLogin}},
      {"recipient with a line break", [](auto&) {}, "reader@example.com\r\nBcc: victim@example.com",
       qor::MailProgram::AddIn, {wrongLogin}},
      {"closed port", [](auto& s) { s.SmtpPort = qortest::ClosedLocalPort(); }, "reader@example.com",
       qor::MailProgram::AddIn, {"msgbox [Morvel工具箱] 网络未连接! "}},
      {"closed port, set-up program", [](auto& s) { s.SmtpPort = qortest::ClosedLocalPort(); },
       "reader@example.com", qor::MailProgram::SetupProgram,
       {"msgbox [Morvel工具箱] 网络未连接! ", "timedbox [提示]  发送失败，控件未注册，请执行【程序修复】命令 (3000)"}},
      {"SSL the server lacks", [](auto& s) { s.SmtpUseSsl = "1"; }, "reader@example.com", qor::MailProgram::AddIn,
       {"timedbox [提示] 发送失败，控件未注册，请运行程序修复命令 (3000)"}},
  };
  for (const Case& c : cases) {
    // A driver of its own for each case, in force until the end of the loop body, so the boxes
    // compared are those of this case.
    forms::ScriptDriver driver;
    forms::ScopedUiDriver scoped(driver);
    qor::MailSenderSettings settings = Settings();
    c.change(settings);
    EXPECT_FALSE(qor::SendMailByCdo(settings, c.recipients, "", "s", "b", "", c.program)) << c.what;
    EXPECT_EQ(qortest::BoxesOf(driver), c.boxes) << c.what;
  }
  // Checked once after the loop: none of the failures left a mail on the server, not even a
  // partial one.
  EXPECT_TRUE(server_->Received().empty());
}

// Once the message's data went to the server, neither sender sends it again: a lost answer delivers
// one copy and says the mail may have arrived; a refusal after the data shows the server's reply; a
// mail too large for the server names its limit and reaches no one.
TEST_F(MailSendersTest, NeitherSenderResendsOnceTheDataWentOutAndEachSaysWhy) {
  // Two megabytes, over the 1 MB limit that the server on the small port announces in the expected
  // message.
  const std::string big = WriteFile("big.bin", std::string(2 * 1024 * 1024, 'x'));
  qor::MailSenderSettings small = Settings();
  small.SmtpPort = server_->SmallSmtpPort();
  qor::MailSenderSettings smallJmail = JmailSettings();
  smallJmail.SmtpServer = "127.0.0.1:" + std::to_string(server_->SmallSmtpPort());
  const std::string lost = "timedbox [提示] 邮件已发给服务器，但服务器的确认没有收到，邮件可能已送达\r请向收件人核实后再决定是否重发 (3000)";
  const std::string large = "timedbox [请改正再发] 邮件太大，邮件服务器不接收：服务器最多接收1 MB的邮件\r请减少或压缩附件后再发送";
  // One run for either sender. The result is false in every case, so the last two fields tell the
  // cases apart: whether the mail may have arrived, and how many copies the server really took.
  struct Case {
    const char* what;
    bool jmail;
    qor::MailSenderSettings settings;
    std::string to, attachments;
    std::string box;  // the start of the one box shown
    bool mayHaveArrived;
    std::size_t delivered;
  };
  const Case cases[] = {
      {"CDO, answer lost", false, Settings(), "lost@example.com", "", lost, true, 1},
      {"jmail, answer lost", true, JmailSettings(), "lost@example.com", "", lost, true, 1},
      {"CDO, refused after the data", false, Settings(), "rejected@example.com", "",
       "timedbox [提示] 邮件服务器拒绝了这封邮件\r\r服务器回复：554 5.7.1 Message refused by local policy (3000)", false, 0},
      {"jmail, refused after the data", true, JmailSettings(), "rejected@example.com", "",
       "timedbox [提示] 554 5.7.1 Message refused by local policy (3000)", false, 0},
      {"CDO, too large", false, small, "reader@example.com", big, large, false, 0},
      {"jmail, too large", true, smallJmail, "reader@example.com", big, large, false, 0},
  };
  for (const Case& c : cases) {
    // The received mails are emptied for each case, so the count at the end belongs to this send
    // alone.
    server_->Clear();
    forms::ScriptDriver driver;
    forms::ScopedUiDriver scoped(driver);
    // Starts as the opposite of what is expected, so a sender that leaves the flag untouched fails
    // the test.
    bool mayHaveArrived = !c.mayHaveArrived;
    const bool sent =
        c.jmail ? qor::SendMailByJmail(c.settings, c.to, "", "s", "b", c.attachments, &mayHaveArrived)
                : qor::SendMailByCdo(c.settings, c.to, "", "s", "b", c.attachments, qor::MailProgram::AddIn, &mayHaveArrived);
    // False even when a copy was delivered: after a lost answer the caller has to look at the flag
    // before it offers to send again.
    EXPECT_FALSE(sent) << c.what;
    EXPECT_EQ(mayHaveArrived, c.mayHaveArrived) << c.what;
    const BoxList boxes = qortest::BoxesOf(driver);
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    // A match at position 0 means the box begins with the expected text. The text for a mail that
    // is too large is given without its ending, so a full comparison would not fit.
    EXPECT_EQ(boxes[0].rfind(c.box, 0), 0u) << c.what << ": " << boxes[0];
    // One copy for a lost answer shows that there was no second attempt; a refusal or a mail over
    // the limit leaves none.
    EXPECT_EQ(server_->Received().size(), c.delivered) << c.what;
  }
}

// The entries of a recipient list that are no address, as a caller names them before sending.
TEST_F(MailSendersTest, NonAddressesOfAListAreTheEntriesNoMailCouldReach) {
  EXPECT_EQ(qor::NonAddressesOfList("wang@example.com;李工"), (BoxList{"李工"}));
  EXPECT_EQ(qor::NonAddressesOfList("zhao@example.com; li@example ;"), (BoxList{"li@example"}));
  EXPECT_EQ(qor::NonAddressesOfList("张三<a@example.com>;b@example.com,c@example.com; "), BoxList{});
  EXPECT_EQ(qor::NonAddressesOfList("a@example.com,王五;x y@example.com"), (BoxList{"a@example.com,王五", "x y@example.com"}));
  EXPECT_EQ(qor::NonAddressesOfList(""), BoxList{});
}

TEST_F(MailSendersTest, JmailSendsToTheServerWithItsPortAndAlwaysLogsIn) {
  ASSERT_TRUE(qor::SendMailByJmail(JmailSettings(), "张三<reader@example.com>", "copy@example.com", "主题", "正文", ""));
  EXPECT_EQ(Boxes(), BoxList{});
  const auto mails = server_->Received();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].envelopeTo, (std::vector<std::string>{"reader@example.com", "copy@example.com"}));
  // The settings say "0" for authentication, yet the server saw a login.
  EXPECT_EQ(mails[0].authenticatedAs, LocalMailServer::kUser);
  EXPECT_EQ(mails[0].subject, "主题");
}

TEST_F(MailSendersTest, JmailFailuresShowTheServerReplyOrItsErrorText) {
  qor::MailSenderSettings wrongPassword = JmailSettings();
  wrongPassword.SenderPassword = "Wrong-Pass#9";
  EXPECT_FALSE(qor::SendMailByJmail(wrongPassword, "reader@example.com", "", "s", "b", ""));
  EXPECT_FALSE(qor::SendMailByJmail(JmailSettings(), "nobody@example.com", "", "s", "b", ""));
  // The two refusals have their own texts: a refused login names just the login, a refused
  // recipient names the address first and the login as another possible cause.
  EXPECT_EQ(Boxes(), (BoxList{"timedbox [请改正再发] 发件人的用户名或密码错误或未开IMTP服务 (3000)",
                            "timedbox [请改正再发] 有收件邮件地址不存在\r或发件人的用户名或密码错误或未开IMTP服务 (3000)"}));

  // With no server there is no reply to show, so the box carries the error text instead. Its
  // wording is not fixed here; the test asks that there is some and that the password is not in
  // it.
  qor::MailSenderSettings closed = JmailSettings();
  closed.SmtpServer = "127.0.0.1:" + std::to_string(qortest::ClosedLocalPort());
  EXPECT_FALSE(qor::SendMailByJmail(closed, "reader@example.com", "", "s", "b", ""));
  ASSERT_EQ(driver_.TimedBoxes().size(), 3u);
  // Index 2 is the third box, after those of the two refusals above.
  const auto& box = driver_.TimedBoxes()[2];
  EXPECT_EQ(box.title, "提示");
  EXPECT_FALSE(box.text.empty());
  EXPECT_EQ(box.text.find(LocalMailServer::kPassword), std::string::npos);
  EXPECT_TRUE(server_->Received().empty());
}

TEST_F(MailSendersTest, SettingsComeFromTheRowsDecipheredWhereStoredSo) {
  // Five fields by six rows, both counted from 0, with the field as the first index, the shape in
  // which the settings rows are read.
  auto rows = std::make_shared<vb::Array>(0, 4, 0, 5);
  // Rows are named by their number from 1, so row 4 is stored at index 3; fields keep their index
  // from 0.
  auto set = [&](int row, int field, vb::Variant value) { (*rows)(field, row - 1) = std::move(value); };
  for (int row = 1; row <= 6; ++row) set(row, 0, row);
  set(4, 1, qor::CipherText("张三<zs@example.com>", "write"));
  set(4, 2, qor::CipherText("p@ss word", "write"));
  set(4, 3, qor::CipherText("smtp.example.com", "write"));
  set(4, 4, qor::CipherText("465", "write"));
  set(5, 2, qor::CipherText("5", "write"));
  set(5, 3, vb::Variant::Null());
  set(6, 1, "1");
  set(6, 2, "1");
  // The variant holds the same array, not a copy, so a value set later is seen when the settings
  // are read again from it.
  const vb::Variant table(rows);

  // The address, password, server, port and interval are deciphered, while the two switches of row
  // 6 are taken as stored. The address keeps its name and brackets, as it is reduced to the plain
  // form elsewhere, and the Null display name becomes an empty text.
  auto settings = qor::MailSenderSettingsFromRows(table);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->SenderAddress, "张三<zs@example.com>");
  EXPECT_EQ(settings->SenderPassword, "p@ss word");
  EXPECT_EQ(settings->SmtpServer, "smtp.example.com");
  EXPECT_EQ(settings->SmtpPort, 465);
  EXPECT_EQ(settings->SendInterval, "5");
  EXPECT_EQ(settings->SenderDisplayName, "");
  EXPECT_EQ(settings->SmtpAuthenticate, "1");
  EXPECT_EQ(settings->SmtpUseSsl, "1");
  EXPECT_EQ(settings->MailTransport, "CDO");

  set(4, 4, qor::CipherText("abc", "write"));  // no leading number
  // An empty file is enough: its presence in the program folder changes the transport from "CDO"
  // to the empty text that the jmail settings use.
  std::ofstream(machine_.Program() / "jmail.dll") << "";
  settings = qor::MailSenderSettingsFromRows(table);
  ASSERT_TRUE(settings);
  // A port text that does not begin with a number gives 0 and does not make the whole reading
  // fail.
  EXPECT_EQ(settings->SmtpPort, 0);
  EXPECT_EQ(settings->MailTransport, "");

  // Row 6 is missing here. Too few rows, or no array at all, give no settings rather than a partly
  // filled set, so callers must test the result before using it.
  auto fiveRows = std::make_shared<vb::Array>(0, 4, 0, 4);
  EXPECT_FALSE(qor::MailSenderSettingsFromRows(vb::Variant(fiveRows)));
  EXPECT_FALSE(qor::MailSenderSettingsFromRows(vb::Variant()));
}

}  // namespace

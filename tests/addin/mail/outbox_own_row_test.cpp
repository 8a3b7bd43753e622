// The stored row a sent mail marks: the row of its 序号 only when it holds the same mail. Reports
// that go out every day share their subject, and a sheet fetched earlier may show a 序号 that
// another stored mail holds by now, so the subject and the body both have to match; a row naming an
// unsent stored mail that holds another mail is that mail changed, which is not sent before 修改.
#include <algorithm>
#include <string>
#include <vector>

#include "addin/mail/mail_sheets.h"
#include "addin/mail/outbox_sending.h"
#include "common/settings_file.h"
#include "platform/forms/constants.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/range.h"
#include "tests/addin/mail/mail_fixture.h"

namespace {

using qortest::LocalMailServer;

class OutboxOwnRowTest : public qortest::MailCommandTest {
 protected:
  void SetUp() override {
    server = SendThroughTheLocalServer();
    ASSERT_NE(server, nullptr) << "the local mail server did not start";
  }
  // The outbox sheet with the mails typed from row 2 (序号|收件人|主题|内容), table 发件箱 emptied.
  void SheetMails(const std::vector<std::string>& mails) {
    if (book->FindSheet("发件箱") == nullptr) qor::OpenOutbox();
    xl::Worksheet& sheet = *static_cast<xl::Worksheet*>(book->FindSheet("发件箱"));
    sheet.Unprotect("");
    sheet.Range("2:40").Delete();
    Sql("DELETE FROM 发件箱");
    const long columns[] = {1, 2, 4, 5};
    long row = 2;
    for (const std::string& mail : mails) {
      const std::vector<std::string> cells = vb::Split(mail, "|");
      for (int i = 0; i < 4; ++i) sheet.Cells(row, columns[i]).Type(cells[i]);
      ++row;
    }
  }
  void StoredMail(int number, const std::string& recipients, const std::string& subject, const std::string& body) {
    Sql("INSERT INTO 发件箱 (序号, 收件人, 抄送, 主题, 内容, 附件, 发送状态) VALUES (?, ?, '', ?, ?, '', 'false')",
        {number, recipients, subject, body});
  }
  std::string StoredRow(int number) {
    return SqlText("SELECT 收件人 || ' ' || 发送状态 || ' ' || IFNULL(日期, '') FROM 发件箱 WHERE 序号 = ?", {number});
  }

  std::string LastNotice() const {
    std::string last;
    for (const std::string& line : driver.Lines())
      if (line.rfind("notice ", 0) == 0) last = line.substr(7);
    return last;
  }

  LocalMailServer* server = nullptr;
};

TEST_F(OutboxOwnRowTest, AStoredMailOfTheSameSubjectOrBodyIsNotTakenForTheMailSent) {
  // Stored row 2 differs from the sheet's mail 2 in one of the two only.
  const struct {
    const char* what;
    const char* subject;
    const char* body;
  } cases[] = {
      {"the next day's report", "日报", "12月10日 产量 130"},
      {"the same figures under another subject", "周报", "12月09日 产量 120"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SheetMails({"1|a@example.com|日报|12月08日 产量 110", "2|b@example.com|日报|12月09日 产量 120"});
    StoredMail(1, "", "日报", "12月08日 产量 110");
    StoredMail(2, "keep@example.com", c.subject, c.body);
    driver.QueueAnswer(forms::vbYes);
    qor::SendOutboxMails();
    EXPECT_EQ(SqlText("SELECT 收件人 FROM 发件箱 WHERE 序号 = 1 AND 收件人 = 'a@example.com' COLLATE BINARY"), "a@example.com");
    EXPECT_EQ(StoredRow(1), "a@example.com TRUE 2025-12-09");
    EXPECT_EQ(StoredRow(2), "keep@example.com false ");
    const std::vector<std::string> boxes = Boxes();
    EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                        "timedbox [提示] 第3行是已保存未发送的邮件，改动未保存，请用【修改】保存改动，不发送 (3000)"),
              boxes.end());
    EXPECT_EQ(LastNotice(), "成功发送【1】封邮件……");
  }
  EXPECT_EQ(server->Received().size(), 2u);
}

// Two rows of one send name one stored alert and give it the same recipient, in the same or another
// letter case, and copies the alert did not have (the same as the first row's, or others): the
// alert's row is marked once, by the first row sent, and keeps that row's recipient and copies. A
// second row holding the same mail is not sent again; one with other copies is a mail of its own,
// sent and named as having no stored row. A third row repeating the first without a 序号, as 保存
// leaves a repeated row, is not sent at all.
TEST_F(OutboxOwnRowTest, AStoredMailIsMarkedOnceAndOnlyWithWhatTheFirstRowSent) {
  const struct {
    const char* recipients;
    const char* copies;
    std::size_t sent;
    const char* lastNotice;
  } seconds[] = {
      {"a@example.com", "c1@example.com", 1, "成功发送【1】封邮件……"},
      {"A@Example.COM", "c1@example.com", 1, "成功发送【1】封邮件……"},
      {"a@example.com", "c2@example.com", 2, "成功发送【2】封邮件……\\n第3行在发件箱表中没有对应记录，表中未标记"},
  };
  for (const auto& second : seconds) {
    SCOPED_TRACE(std::string(second.recipients) + " " + second.copies);
    server->Clear();
    SheetMails({"1|a@example.com|日报|产量 110", std::string("1|") + second.recipients + "|日报|产量 110",
                "|a@example.com|日报|产量 110"});
    xl::Worksheet& sheet = *static_cast<xl::Worksheet*>(book->FindSheet("发件箱"));
    sheet.Cells(2, 3).Type("c1@example.com");
    sheet.Cells(3, 3).Type(second.copies);
    sheet.Cells(4, 3).Type("c1@example.com");
    Sql("INSERT INTO 发件箱 (序号, 收件人, 抄送, 主题, 内容, 附件, 发送状态) VALUES (1, '', '', '日报', '产量 110', '', '自动')");
    driver.QueueAnswer(forms::vbYes);
    qor::SendOutboxMails();
    EXPECT_EQ(StoredRow(1), "a@example.com TRUE 2025-12-09");
    EXPECT_EQ(SqlText("SELECT 抄送 FROM 发件箱 WHERE 序号 = 1"), "c1@example.com");
    EXPECT_EQ(LastNotice(), second.lastNotice);
    EXPECT_EQ(server->Received().size(), second.sent);
  }
}

}  // namespace

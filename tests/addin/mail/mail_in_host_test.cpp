// The mail group with the add-in loaded by qorhost: the sender set through its dialog, then outboxes
// (of a real workbook, or typed and saved) sent to the local SMTP server and marked on the sheet and
// in table 发件箱.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/db_access.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/addin/mail/mail_in_host.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/platform/net/support/local_mail_server.h"
#include "tests/support/addin_in_host.h"
#include "tests/support/cell_kinds.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qortest::MailHostTest;

// An outbox table holding three sent mails, a new outbox sheet with two rows saved: the sheet shows
// the 序号 the table gave them, the send marks exactly those two rows and no earlier one, and the
// outbox fetched again holds nothing to send.
TEST_F(MailHostTest, SavedRowsShowTheirStoredNumbersAndTheSendMarksOnlyThem) {
  for (int n = 1; n <= 3; ++n)
    Sql("INSERT INTO 发件箱 VALUES (?, ?, '', ?, ?, '', 'TRUE', '2025-11-0' || ?)",
        {n, "old" + std::to_string(n) + "@example.com", "Old " + std::to_string(n), "Earlier mail", n});
  const std::vector<std::string> earlier = StoredRows();
  const std::string seen = qortest::SeenInHost(
      m,
      "new\n" + SenderLines() + SavedOutboxLines({"a@example.com||New 1|First body", "b@example.com|c@example.com|New 2|Second"}) +
          "dump 发件箱!A2:A3\nanswer yes 将发送\nclick Button231\n"
          "answer yes 重新加载\nclick Button213\nform Frm_Query click Command1; click Command2\n"
          "choose rxddSelectSheet 查询\nclick Button231\n",
      "none");
  EXPECT_NE(seen.find("4\n5\n"), std::string::npos) << seen;
  EXPECT_EQ(Subjects(), (std::vector<std::string>{"New 1", "New 2"})) << seen;
  const std::vector<std::string> rows = StoredRows();
  ASSERT_EQ(rows.size(), 5u) << seen;
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3), earlier);
  EXPECT_EQ(rows[3].substr(0, rows[3].rfind('|')), "4|a@example.com||New 1|First body||TRUE") << seen;
  EXPECT_EQ(rows[4].substr(0, rows[4].rfind('|')), "5|b@example.com|c@example.com|New 2|Second||TRUE") << seen;
  EXPECT_NE(seen.find("notice 成功发送【2】封邮件……\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("没有邮件需要发送"), std::string::npos) << seen;
  EXPECT_EQ(server.Received().size(), 2u);
}

// Column A of the outbox shows only the 序号 of stored mails. A row the save skips (no body) and the
// rows of a refused save keep an empty A, so 删除 on such a row deletes no stored mail (and says so),
// and the send marks no stored mail for it, even one whose subject and body it has come to share.
TEST_F(MailHostTest, ARowNotStoredShowsNoNumberThatDeleteOrSendCouldTakeForAnother) {
  Sql("INSERT INTO 发件箱 VALUES (1, 'old1@example.com', '', 'Old 1', 'Earlier', '', 'TRUE', '2025-11-01');"
      "INSERT INTO 发件箱 VALUES (2, 'old2@example.com', '', 'New2', 'Body2', '', 'TRUE', '2025-11-02');"
      "INSERT INTO 发件箱 VALUES (3, 'old3@example.com', '', 'Old 3', 'Earlier', '', 'TRUE', '2025-11-03');");
  const std::vector<std::string> earlier = StoredRows();
  const std::string numbers = "sql QORBase.db \"SELECT 'stored ' || group_concat(序号, ',') FROM 发件箱\"\n";
  const std::string seen = qortest::SeenInHost(
      m,
      "new\n" + SenderLines() + SavedOutboxLines({"a@example.com||New1|Body1", "b@example.com||New2|"}) +
          "dump 发件箱!A2:A3\n"
          // 删除 on the row that was not stored
          "select 发件箱!B3\nchoose rxddSelectSheet 删除\nanswer yes 将删除\nclick Button512\n" + numbers +
          // its body typed, and a save the database refuses
          "type 发件箱!E3 Body2\n"
          "sql QORBase.db \"CREATE TRIGGER 拒收 BEFORE INSERT ON 发件箱 BEGIN SELECT RAISE(ABORT, '拒收'); END\"\n"
          "choose rxddSelectSheet 保存\nclick Button512\ndump 发件箱!A2:A3\n" + numbers +
          "answer yes 将发送\nclick Button231\ndump 发件箱!G2:G3\n",
      "none");
  // After the save: the stored row shows its 序号, the row without body nothing. Neither the 删除 nor
  // the refused save touched a stored mail, and A3 stays empty after the refusal.
  const std::size_t saved = seen.find("form Frm_mail_set closed\n4\n\n");
  ASSERT_NE(saved, std::string::npos) << seen;
  const std::size_t deleted = seen.find("第3行没有对应的已保存数据，未删除\nstored 1,2,3,4\n", saved);
  ASSERT_NE(deleted, std::string::npos) << seen;
  EXPECT_NE(seen.find("notice 设置不符要求出错，请重新设置\nform Frm_Number_check closed\n4\n\nstored 1,2,3,4\n", deleted),
            std::string::npos)
      << seen;
  // Both rows went out and are marked on the sheet; of the stored mails only the row's own changed.
  EXPECT_EQ(Subjects(), (std::vector<std::string>{"New1", "New2"})) << seen;
  EXPECT_NE(seen.find("TRUE\nTRUE\n"), std::string::npos) << seen;
  const std::vector<std::string> rows = StoredRows();
  ASSERT_EQ(rows.size(), 4u) << seen;
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3), earlier) << seen;
  EXPECT_EQ(rows[3].substr(0, rows[3].rfind('|')), "4|a@example.com||New1|Body1||TRUE") << seen;
}

// A stored mail copied on the sheet for a second recipient, 序号 and all: 保存 stores the copy as a
// mail of its own, and after both went out each stored row names its own recipient. A third copy
// sent without 保存 goes out too, and the stored mail it names keeps its recipient: the notice says
// that the row has no stored mail.
TEST_F(MailHostTest, ACopiedMailIsStoredAndMarkedAsAMailOfItsOwn) {
  const std::string seen = qortest::SeenInHost(
      m,
      "new\n" + SenderLines() + SavedOutboxLines({"a@example.com||周报|本周进度"}) +
          "paste A3 \"1\tb@example.com\t\t周报\t本周进度\"\nchoose rxddSelectSheet 保存\nclick Button512\n"
          "dump 发件箱!A2:A3\nanswer yes 将发送\nclick Button231\n"
          "paste A4 \"1\tc@example.com\t\t周报\t本周进度\"\nanswer yes 将发送\nclick Button231\n",
      "none");
  EXPECT_NE(seen.find("1\n2\n"), std::string::npos) << seen;
  std::vector<std::string> recipients;
  for (const auto& mail : server.Received()) recipients.push_back(vb::Join(mail.envelopeTo, ","));
  EXPECT_EQ(recipients, (std::vector<std::string>{"a@example.com", "b@example.com", "c@example.com"})) << seen;
  const std::vector<std::string> rows = StoredRows();
  ASSERT_EQ(rows.size(), 2u) << seen;
  EXPECT_EQ(rows[0].substr(0, rows[0].rfind('|')), "1|a@example.com||周报|本周进度||TRUE") << seen;
  EXPECT_EQ(rows[1].substr(0, rows[1].rfind('|')), "2|b@example.com||周报|本周进度||TRUE") << seen;
  EXPECT_NE(seen.find("第4行在发件箱表中没有对应记录，表中未标记"), std::string::npos) << seen;
}

// Two equal rows of one outbox sheet: the second is marked red as not saved, and it is not stored;
// it shows no 序号, so that nothing takes it for the mail it repeats.
TEST_F(MailHostTest, ARepeatedRowMarkedAsNotSavedIsNotStored) {
  const std::string seen = qortest::SeenInHost(
      m,
      "new\n" + SavedOutboxLines({"a@example.com||周报|正文", "b@example.com||通知|正文", "a@example.com||周报|正文"}) +
          "dump 发件箱!A2:A4\nfills 发件箱!B2:B4\n",
      "none");
  EXPECT_NE(seen.find("标红色为重复数据，不保存"), std::string::npos) << seen;
  EXPECT_NE(seen.find("1\n2\n\n-\n-\n255\n"), std::string::npos) << seen;
  const std::vector<std::string> rows = StoredRows();
  ASSERT_EQ(rows.size(), 2u) << seen;
  EXPECT_EQ(rows[0].rfind("1|a@example.com||周报|正文|", 0), 0u) << seen;
  EXPECT_EQ(rows[1].rfind("2|b@example.com||通知|正文|", 0), 0u) << seen;
}

// Every mail of an outbox sheet is stored once, sent once and marked once with what went out: a copy
// for the same recipient with other copies or attachments (below or above the mail it was copied
// from) is a mail of its own; a queried alert given its recipient is the alert; a subject that is a
// date finds its stored mail; a stored mail corrected on the sheet is refused by 保存 and stored by
// 修改; a repeated row is not sent.
TEST_F(MailHostTest, EachMailIsStoredSentAndMarkedOnce) {
  const fs::path files = m.Root() / "附件";
  fs::create_directories(files);
  std::ofstream(files / "报告.txt") << "报告";
  const std::string report = (files / "报告.txt").string();
  const std::string save = "choose rxddSelectSheet 保存\nclick Button512\n";
  const std::string send = "answer yes 将发送\nclick Button231\n";
  const std::string query = "click Button213\nform Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\n";
  struct Case {
    std::string what;
    std::string stored;             // a row put into the table first ("" none)
    std::string script;             // after the sender is set
    std::vector<std::string> rows;  // the table afterwards, without 日期
    std::vector<std::string> sent;  // to|cc|subject of each mail received
    std::string told;               // a notice of the run ("" none)
  };
  const Case cases[] = {
      {"a copy below with another 抄送", "",
       SavedOutboxLines({"a@example.com|c1@example.com|周报|正文"}) +
           "paste A3 \"1\ta@example.com\tc2@example.com\t周报\t正文\"\n" + save + send,
       {"1|a@example.com|c1@example.com|周报|正文||TRUE", "2|a@example.com|c2@example.com|周报|正文||TRUE"},
       {"a@example.com|c1@example.com|周报", "a@example.com|c2@example.com|周报"},
       "第3行与序号所指邮件不同，已另存为新邮件"},
      {"a copy above with another 抄送",
       "INSERT INTO 发件箱 VALUES (1, 'a@example.com', 'c1@example.com', '周报', '正文', '', 'false', NULL)",
       query + "paste A2 \"1\ta@example.com\tc2@example.com\t周报\t正文|1\ta@example.com\tc1@example.com\t周报\t正文\"\n" +
           save + send,
       {"1|a@example.com|c1@example.com|周报|正文||TRUE", "2|a@example.com|c2@example.com|周报|正文||TRUE"},
       {"a@example.com|c2@example.com|周报", "a@example.com|c1@example.com|周报"},
       "第2行与序号所指邮件不同，已另存为新邮件"},
      {"a copy below with an attachment", "",
       SavedOutboxLines({"a@example.com||周报|正文"}) + "paste A3 \"1\ta@example.com\t\t周报\t正文\t" + report + "\"\n" +
           save + send,
       {"1|a@example.com||周报|正文||TRUE", "2|a@example.com||周报|正文|" + report + "|TRUE"},
       {"a@example.com||周报", "a@example.com||周报"},
       ""},
      {"a queried alert given its recipient",
       "INSERT INTO 发件箱 VALUES (1, '', '', '超差提醒', '宽度超差', '', '自动', NULL)",
       query + "type 发件箱!B2 a@example.com\n" + save + send,
       {"1|a@example.com||超差提醒|宽度超差||TRUE"},
       {"a@example.com||超差提醒"},
       ""},
      {"a subject that is a date, saved twice", "",
       SavedOutboxLines({"a@example.com||2026/1/5|正文"}) + save + send,
       {"1|a@example.com||2026-01-05|正文||TRUE"},
       {"a@example.com||2026/1/5"},
       ""},
      {"a stored mail corrected and saved again", "",
       SavedOutboxLines({"a@example.com||周报|正文"}) + "type 发件箱!D2 周报(更正)\n" + save +
           "select 发件箱!D2\nchoose rxddSelectSheet 修改\nclick Button512\n" + send,
       {"1|a@example.com||周报(更正)|正文||TRUE"},
       {"a@example.com||周报(更正)"},
       "第2行是已保存未发送的邮件，改动未保存，请用【修改】保存改动"},
      {"a repeated row", "",
       SavedOutboxLines({"a@example.com||周报|正文", "a@example.com||周报|正文"}) + send,
       {"1|a@example.com||周报|正文||TRUE"},
       {"a@example.com||周报"},
       "第3行与第2行邮件重复，不发送"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sql("DELETE FROM 发件箱");
    Sql("DELETE FROM sqlite_sequence WHERE name = '发件箱'");  // numbered from 1 again
    if (!c.stored.empty()) Sql(c.stored);
    server.Clear();
    const std::string seen = qortest::SeenInHost(m, "new\n" + SenderLines() + c.script, "none");
    std::vector<std::string> rows;
    for (const std::string& row : StoredRows()) rows.push_back(row.substr(0, row.rfind('|')));
    EXPECT_EQ(rows, c.rows) << seen;
    std::vector<std::string> sent;
    for (const auto& mail : server.Received()) sent.push_back(mail.envelopeTo.front() + "|" + mail.cc + "|" + mail.subject);
    EXPECT_EQ(sent, c.sent) << seen;
    if (!c.told.empty()) EXPECT_NE(seen.find(c.told), std::string::npos) << seen;
    EXPECT_EQ(seen.find("表中未标记"), std::string::npos) << seen;
  }
}

// A stored mail whose subject and body read as numbers (007, 1.50): queried, it shows them as stored,
// a 保存 with no edit stores nothing, and it goes out once, as stored, and is marked sent, so that
// the next query and send find nothing to send.
TEST_F(MailHostTest, AStoredMailOfNumberLikeTextsGoesOutOnceAsStored) {
  Sql("INSERT INTO 发件箱 VALUES (1, 'a@example.com', '', '007', '1.50', '', '', NULL)");
  const std::string query = "click Button213\nform Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\n";
  const std::string send = "answer yes 将发送\nclick Button231\n";
  const std::string seen = qortest::SeenInHost(
      m,
      "new\n" + SenderLines() + query + "dump 发件箱!D2:E2\nchoose rxddSelectSheet 保存\nclick Button512\n" + send +
          "answer yes 重新加载\n" + query + send,
      "none");
  EXPECT_NE(seen.find("007\t1.50\n"), std::string::npos) << seen;
  const auto mails = server.Received();
  ASSERT_EQ(mails.size(), 1u) << seen;
  EXPECT_EQ(mails[0].subject, "007");
  EXPECT_EQ(mails[0].body, "1.50");
  const std::vector<std::string> rows = StoredRows();
  ASSERT_EQ(rows.size(), 1u) << seen;
  EXPECT_EQ(rows[0].substr(0, rows[0].rfind('|')), "1|a@example.com||007|1.50||TRUE") << seen;
  EXPECT_NE(seen.find("没有邮件需要发送"), std::string::npos) << seen;
}

// One outbox sheet takes mail after mail: each 保存 stores only the row typed since, which then shows
// its 序号; the rows stored before are not stored again, and nothing is refused.
TEST_F(MailHostTest, OneSheetStoresASecondAndAThirdMail) {
  const std::string save = "choose rxddSelectSheet 保存\nclick Button512\n";
  const std::string seen = qortest::SeenInHost(
      m,
      "new\n" + SavedOutboxLines({"a@example.com||One|First"}) +
          "type 发件箱!B3 b@example.com\ntype 发件箱!D3 Two\ntype 发件箱!E3 Second\n" + save +
          "type 发件箱!B4 c@example.com\ntype 发件箱!D4 Three\ntype 发件箱!E4 Third\n" + save + "dump 发件箱!A2:A4\n",
      "none");
  EXPECT_NE(seen.find("1\n2\n3\n"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("设置不符要求出错"), std::string::npos) << seen;
  const std::vector<std::string> rows = StoredRows();
  ASSERT_EQ(rows.size(), 3u) << seen;
  const char* expected[] = {"1|a@example.com||One|First|", "2|b@example.com||Two|Second|", "3|c@example.com||Three|Third|"};
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].substr(0, std::string(expected[i]).size()), expected[i]);
}

// The workbook closed while two mails go out (after the first), and another one made: the host
// goes on, both mails are marked in the table, the new workbook is left alone, and the run ends
// with what it sent.
TEST_F(MailHostTest, ClosingTheWorkbookDuringTheSendLosesNoMark) {
  const std::string seen = qortest::SeenInHost(
      m,
      "new\n" + SenderLines() + SavedOutboxLines({"a@example.com||One|Body", "b@example.com||Two|Body"}) +
          "answer yes 将发送\natyield 2 close\natyield 2 new\nclick Button231\ndump G1:H3\n"
          "sql QORBase.db \"SELECT 序号, 发送状态 FROM 发件箱 ORDER BY 序号\"\n",
      "none");
  EXPECT_EQ(Subjects(), (std::vector<std::string>{"One", "Two"})) << seen;
  // The workbook made meanwhile is not written to.
  EXPECT_NE(seen.find("notice 成功发送【2】封邮件……\n\t\n\t\n\t\n1\tTRUE\n2\tTRUE\n"), std::string::npos) << seen;
}

// A row naming an attachment that is not there, between two good ones: the notice names the row
// and the file before anything is sent; only the good ones go out and are marked.
TEST_F(MailHostTest, ARowWithAMissingAttachmentIsNamedAndNotSent) {
  const fs::path files = m.Root() / "附件";
  fs::create_directories(files);
  std::ofstream(files / "报告.txt") << "报告";
  const std::string there = (files / "报告.txt").string(), gone = (files / "已删除.txt").string();
  const std::string seen = qortest::SeenInHost(
      m,
      "new\n" + SenderLines() +
          SavedOutboxLines({"a@example.com||One|Body|" + there, "b@example.com||Two|Body|" + gone,
                            "c@example.com||Three|Body"}) +
          "answer yes 将发送\nclick Button231\nsql QORBase.db \"SELECT 序号, 发送状态 FROM 发件箱 ORDER BY 序号\"\n",
      "none");
  EXPECT_NE(seen.find("第3行附件不存在，不发送：" + gone), std::string::npos) << seen;
  EXPECT_NE(seen.find("将发送【2】封邮件"), std::string::npos) << seen;
  EXPECT_EQ(Subjects(), (std::vector<std::string>{"One", "Three"})) << seen;
  EXPECT_NE(seen.find("1\tTRUE\n2\t\n3\tTRUE\n"), std::string::npos) << seen;
}

TEST_F(MailHostTest, TheOutboxOfAWorkbookGoesOutAndIsMarked) {
  const fs::path files = m.Root() / "附件";
  fs::create_directories(files);
  std::ofstream(files / "检验报告.txt") << "报告内容";
  std::ofstream(files / "data.csv") << "1,2";
  const std::string attachments = (files / "检验报告.txt").string() + ";" + (files / "data.csv").string();
  const std::vector<std::vector<std::string>> rows = {
      {"1", "a@example.com", "", "钢板超差数据(12-09)", "宽度超差"},
      {"2", "b@example.com", "c@example.com", "Report", "See the files", attachments},
      {"3", "d@example.com", "", "Third", "Text"},
  };
  const fs::path book = m.Root() / "outbox.xlsx";
  {
    xl::Application app;
    xl::Workbook& wb = app.Workbooks().Add();
    xl::Worksheet& sheet = wb.WorksheetAt(1);
    sheet.SetName("发件箱");
    const char* titles[] = {"序号", "收件人", "抄送", "主题", "内容", "附件", "发送状态", "日期"};
    for (int c = 0; c < 8; ++c) sheet.Cells(1, c + 1).Type(titles[c], false);
    db::Connection cn(qor::ConnectionString(SystemDb()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      std::vector<std::string> row = rows[r];
      row.resize(6);
      for (int c = 0; c < 6; ++c)
        if (!row[c].empty()) sheet.Cells(long(r) + 2, c + 1).Type(row[c], false);
      sheet.Cells(long(r) + 2, 7).Type("false", false);
      cn.Execute("INSERT INTO 发件箱 (序号, 收件人, 抄送, 主题, 内容, 附件, 发送状态) VALUES (?, ?, ?, ?, ?, ?, 'false')",
                 {std::stod(row[0]), row[1], row[2], row[3], row[4], row[5]});
    }
    wb.SaveAs(book);
  }
  const std::string seen = qortest::SeenInHost(
      m,
      "open " + book.string() + "\n" + SenderLines() +
          "answer yes 将发送\nclick Button231\ndump 发件箱!G2:G4\n"
          "sql QORBase.db \"SELECT 序号, 发送状态, 日期 = strftime('%Y-%m-%d', 'now', 'localtime') FROM 发件箱\"\n",
      "none");
  const auto mails = server.Received();
  ASSERT_EQ(mails.size(), 3u) << seen;
  EXPECT_EQ(mails[0].subject, "钢板超差数据(12-09)");
  ASSERT_EQ(mails[1].attachments.size(), 2u);
  EXPECT_EQ(mails[1].attachments[0].name, "检验报告.txt");
  EXPECT_EQ(mails[1].attachments[0].data, "报告内容");
  EXPECT_EQ(mails[2].envelopeTo, std::vector<std::string>{"d@example.com"});
  EXPECT_NE(seen.find("notice 成功发送【3】封邮件……\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("TRUE\nTRUE\nTRUE\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("1\tTRUE\t1\n2\tTRUE\t1\n3\tTRUE\t1\n"), std::string::npos) << seen;
}

TEST(MailInHostTest, ThePickerWritesTickedEntriesIntoTheOutboxAndBlinksAtOtherCells) {
  qortest::TempMachine m{true};
  ASSERT_EQ(qortest::InstallAddin(m.Machine(), m.Program()).status, 0);
  {
    db::Connection cn(qor::ConnectionString((m.Program() / "QORBase.db").string()));
    const char* rows[][3] = {{"质检", "张三", "a@b.com"}, {"质检", "李四", "c@d.com"},
                             {"采购", "Purchasing department office", "e@f.com"}};
    double number = 1;
    for (const auto& row : rows)
      cn.Execute("INSERT INTO 通讯录 (序号, 分组, 收件人, 收件人邮箱) VALUES (?, ?, ?, ?)",
                 {number++, row[0], row[1], row[2]});
  }
  const std::string zhang = "\"张三" + std::string(22, ' ') + "\ta@b.com\"";
  const std::string li = "\"李四" + std::string(22, ' ') + "\tc@d.com\"";
  const std::string seen = qortest::SeenInHost(
      m,
      "new\nclick Button221\nwindows\nselect 发件箱!B2:B5\n"
      "form Frm_mail_man click List2 " + zhang + "; click List2 " + li + "; click Command1\n"
      "dump 发件箱!B1:C5\n"
      // the ticks are gone after the write: another write empties the cell
      "select 发件箱!B5\nform Frm_mail_man click Command1\ndump 发件箱!A4:B5\n"
      // a selection over B and C writes nothing; the hint blinks and is hidden at the eleventh tick
      "select 发件箱!B2:C2\nform Frm_mail_man click List2 " + zhang + "; click Command1\n"
      "look Frm_mail_man Label2\nwait 500\nlook Frm_mail_man Label2\nwait 4500\nlook Frm_mail_man Label2\n"
      "wait 500\nlook Frm_mail_man Label2\n"
      // a long name is followed directly by the TAB; another group drops the ticks
      "form Frm_mail_man choose Combo1 采购; click List2 \"Purchasing department office\te@f.com\"; "
      "choose Combo1 质检; click List2 " + li + "\nselect 发件箱!C3\nform Frm_mail_man click Command1\n"
      "dump 发件箱!B3:C3\n",
      "none");
  EXPECT_NE(seen.find("form Frm_mail_man shown\n"), std::string::npos) << seen;
  const std::size_t window = seen.find("window Frm_mail_man ");
  ASSERT_NE(window, std::string::npos) << seen;
  EXPECT_EQ(seen.substr(seen.find('\n', window) - 8, 8), " topmost") << seen;
  const std::string both = "张三<a@b.com>;李四<c@d.com>";
  EXPECT_NE(seen.find("收件人\t抄送\n" + both + "\t\n" + both + "\t\n" + both + "\t\n" + both + "\t\n"),
            std::string::npos)
      << seen;
  EXPECT_NE(seen.find("\t" + both + "\n\t\n"), std::string::npos) << seen;
  std::vector<std::string> looks;
  const std::string look = "look Frm_mail_man Label2 ";
  for (std::size_t at = seen.find(look); at != std::string::npos; at = seen.find(look, at + 1))
    looks.push_back(seen.substr(at + look.size(), seen.find(' ', at + look.size()) - at - look.size()));
  EXPECT_EQ(looks, (std::vector<std::string>{"visible", "hidden", "visible", "hidden"})) << seen;
  EXPECT_NE(seen.find("请选中[发件箱]收件人或抄送列"), std::string::npos) << seen;
  // C3 holds only the entry ticked in the group chosen last; C2 was never written.
  EXPECT_NE(seen.find(both + "\t李四<c@d.com>\n"), std::string::npos) << seen;
}

}  // namespace

namespace {

// The system database made read-only after the outbox was saved: the send cannot mark what it sends,
// so it sends nothing, says why, and the outbox and the database stay as they were.
TEST_F(MailHostTest, ASystemDatabaseMarkedReadOnlySendsNothing) {
  const fs::path book = m.Root() / "outbox.xlsx";
  ASSERT_EQ(RunScript("new\n" + SenderLines() + SavedOutboxLines({"a@example.com||New 1|First body"}) + "saveas \"" +
                      book.string() + "\"\n")
                .status,
            0);
  const std::vector<std::string> stored = StoredRows();
  fs::permissions(SystemDb(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const qortest::HostRun run =
      RunScript("open \"" + book.string() + "\"\nsheet 发件箱\nanswer yes 将发送\nclick Button231\ndump 发件箱!G2\n");
  fs::permissions(SystemDb(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_NE(run.out.find("数据文件只读"), std::string::npos) << run.out;
  EXPECT_TRUE(server.Received().empty()) << run.out;
  EXPECT_EQ(StoredRows(), stored);
  EXPECT_EQ(run.out.find("TRUE"), std::string::npos) << run.out;
}

// An address book name written by the picker is the text it is, never a formula.
TEST(MailInHostTest, ThePickerWritesANameThatLooksLikeAFormulaAsItsText) {
  qortest::TempMachine m{true};
  ASSERT_EQ(qortest::InstallAddin(m.Machine(), m.Program()).status, 0);
  {
    db::Connection cn(qor::ConnectionString((m.Program() / "QORBase.db").string()));
    cn.Execute("INSERT INTO 通讯录 (序号, 分组, 收件人, 收件人邮箱) VALUES (1, '质检', '=1+1', 'x@y.com')");
  }
  const std::filesystem::path saved = m.Root() / "outbox.xlsx";
  const std::string entry = "\"=1+1" + std::string(20, ' ') + "\tx@y.com\"";
  qortest::SeenInHost(m,
                      "new\nclick Button221\nselect 发件箱!B2\n"
                      "form Frm_mail_man click List2 " + entry + "; click Command1\n"
                      "saveas \"" + saved.string() + "\"\n",
                      "none");
  EXPECT_EQ(qortest::CellKinds(saved, "发件箱", {"B2"}), std::vector<std::string>{"text =1+1<x@y.com>"});
}

}  // namespace

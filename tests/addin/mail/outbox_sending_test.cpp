// Sending the outbox sheet to the local SMTP server: the checks in their order, the question, the
// marks on the sheet and in table 发件箱, the pauses between mails and a refused mail.
#include "addin/mail/outbox_sending.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "addin/mail/mail_sheets.h"
#include "common/settings_file.h"
#include "platform/forms/constants.h"
#include "platform/system/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/range.h"
#include "tests/addin/mail/mail_fixture.h"

namespace {

using BoxList = std::vector<std::string>;
using qortest::LocalMailServer;

constexpr const char* kToday = "2025-12-09";  // the virtual clock's day
constexpr const char* kFailed = "邮件发送失败，请检查后再次发送";

class OutboxSendingTest : public qortest::MailCommandTest {
 protected:
  void SetUp() override {
    server = SendThroughTheLocalServer();
    ASSERT_NE(server, nullptr) << "the local mail server did not start";
  }
  void Reachability(const std::string& host) {
    qor::AccessIniFile("write", machine.Machine() / "QORTools.ini", "web", "ReachabilityHost", host);
  }

  // The outbox sheet holding the rows (columns A to G typed, "|" between cells) and table 发件箱 the
  // unsent copies of those with a numeric 序号.
  xl::Worksheet& Outbox(const std::vector<std::string>& rows) {
    if (book->FindSheet("发件箱") == nullptr) qor::OpenOutbox();
    xl::Worksheet& sheet = *static_cast<xl::Worksheet*>(book->FindSheet("发件箱"));
    sheet.Unprotect("");
    sheet.Range("2:40").Delete();
    Sql("DELETE FROM 发件箱");
    long r = 2;
    for (const std::string& row : rows) {
      std::vector<std::string> cells = vb::Split(row, "|");
      cells.resize(7);
      for (int c = 0; c < 7; ++c)
        if (!cells[c].empty()) sheet.Cells(r, c + 1).Type(cells[c]);
      if (!cells[0].empty() && cells[0].find_first_not_of("0123456789") == std::string::npos)
        Sql("INSERT INTO 发件箱 (序号, 收件人, 抄送, 主题, 内容, 附件, 发送状态) VALUES (?, ?, ?, ?, ?, ?, 'false')",
            {vb::Variant(std::stod(cells[0])), cells[1], cells[2], cells[3], cells[4], cells[5]});
      ++r;
    }
    return sheet;
  }
  std::string StoredState(int number) {
    return SqlText("SELECT 发送状态 || ' ' || IFNULL(日期, '') FROM 发件箱 WHERE 序号 = ?", {number});
  }
  // Column G's text and column H as the day it holds: the host reads the written "yyyy-mm-dd" as a
  // date, as it does with typed dates.
  std::string SheetState(xl::Worksheet& sheet, long row) {
    const vb::Variant day = sheet.Cells(row, 8).Value();
    return sheet.Cells(row, 7).Text() + " " + (day.IsEmpty() ? std::string() : vb::Format(day, "yyyy-mm-dd"));
  }
  std::vector<std::string> Notices() const {
    std::vector<std::string> lines;
    for (const auto& l : driver.Lines())
      if (l.rfind("notice ", 0) == 0) lines.push_back(l.substr(7));
    return lines;
  }
  // The boxes shown after the driver had seen so many message and timed boxes.
  BoxList BoxesSince(std::size_t messages, std::size_t timed) const {
    const BoxList all = Boxes();
    const std::size_t shownMessages = driver.MessageBoxes().size();
    BoxList since(all.begin() + messages, all.begin() + shownMessages);
    since.insert(since.end(), all.begin() + shownMessages + timed, all.end());
    return since;
  }
  // Sends with the question answered yes.
  void SendAnsweringYes() {
    driver.QueueAnswer(forms::vbYes);
    qor::SendOutboxMails();
  }

  LocalMailServer* server = nullptr;
};

TEST_F(OutboxSendingTest, EveryUnsentMailGoesOutAndIsMarked) {
  const std::filesystem::path files = machine.Root() / "附件";
  std::filesystem::create_directories(files);
  std::ofstream(files / "报告.txt") << "质检报告";
  std::ofstream(files / "b.csv") << "1,2";
  const std::string attachments = (files / "报告.txt").string() + ";" + (files / "b.csv").string();
  xl::Worksheet& sheet = Outbox({"1|a@example.com||钢板超差(12-09)|宽度 50.5 超差", "2|b@example.com|c@example.com|Plain|Body|" + attachments,
                                 "3|d@example.com||Third|Text|||false", "4|x@example.com||Done|Text||TRUE"});
  qor::RuntimeState().NetworkModeOn = true;
  SendAnsweringYes();

  const auto mails = server->Received();
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(mails[0].subject, "钢板超差(12-09)");
  EXPECT_EQ(mails[0].body, "宽度 50.5 超差");
  EXPECT_EQ(mails[1].cc, "c@example.com");
  ASSERT_EQ(mails[1].attachments.size(), 2u);
  EXPECT_EQ(mails[1].attachments[0].name, "报告.txt");
  EXPECT_EQ(mails[1].attachments[0].data, "质检报告");
  EXPECT_EQ(mails[2].envelopeTo, std::vector<std::string>{"d@example.com"});
  for (long r = 2; r <= 4; ++r) EXPECT_EQ(SheetState(sheet, r), std::string("TRUE ") + kToday) << r;
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(StoredState(n), std::string("TRUE ") + kToday) << n;
  EXPECT_EQ(StoredState(4), "false ");
  EXPECT_EQ(SqlText("SELECT 主题 FROM 发件箱 WHERE 序号 = 1"), "钢板超差(12-09)");
  EXPECT_EQ(Boxes(), BoxList{"msgbox [提示] 将发送【3】封邮件，继续发送吗？"});
  EXPECT_EQ(Notices(), (BoxList{"需发【3】封邮件,已发【0】封", "需发【3】封邮件,已发【1】封", "需发【3】封邮件,已发【2】封",
                                "需发【3】封邮件,已发【3】封", "成功发送【3】封邮件……"}));
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(qor::RuntimeState().NetworkModeOn);

  // A second run finds nothing left.
  qor::SendOutboxMails();
  EXPECT_EQ(Boxes().back(), "timedbox [提示] 没有邮件需要发送 (2500)");
  EXPECT_EQ(server->Received().size(), 3u);
}

TEST_F(OutboxSendingTest, NetworkThenSenderSettingsAreCheckedFirst) {
  Outbox({"1|a@example.com||S|B"});
  // Offline comes first, even without sender settings.
  StoreEnciphered(4, 1, "");
  Reachability("no-such-host.invalid");
  qor::SendOutboxMails();
  EXPECT_EQ(Boxes(), BoxList{"timedbox [未连网提示] 分发邮件需联网，请确认再试 (2000)"});
  Reachability("127.0.0.1");

  // An empty mailbox, or a port that deciphers to nothing, opens the sender settings.
  for (int field : {1, 4}) {
    SetUp();
    if (field == 1) StoreEnciphered(4, 1, "");
    else Store(4, 4, "");
    driver.QueueFormActions("Frm_mail_set", "click Command2");
    qor::SendOutboxMails();
    EXPECT_EQ(Boxes().back(), "timedbox [提示] 请先设置发件人参数，再发送邮件 (2000)") << field;
    EXPECT_FALSE(driver.HasQueued()) << "the settings dialog was shown";
  }
  EXPECT_TRUE(server->Received().empty());
  EXPECT_EQ(StoredState(1), "false ");
}

TEST_F(OutboxSendingTest, SheetChecksStopBeforeAnythingIsSent) {
  struct Case {
    std::vector<std::string> rows;
    const char* cell;  // a title or cell typed over, or nullptr
    const char* typed;
    const char* shown;
  };
  const char* titles = "timedbox [提示] 当前表没有发件箱工作表标题相关数据\r\r请点发件箱按钮添加 (2500)";
  const char* nothing = "timedbox [提示] 没有邮件需要发送 (2500)";
  const char* recipient = "timedbox [提示] 请设置【收件人】，再发送邮件 (2000)";
  const char* question = "msgbox [提示] 将发送【2】封邮件，继续发送吗？";
  const std::vector<Case> cases = {
      {{"1|a@example.com||S|B"}, "D1", "标题", titles},
      {{"1|a@example.com||S|B"}, "G1", "状态", titles},
      {{}, nullptr, nullptr, nothing},
      {{"1|a@example.com||S|B||true", "2|a@example.com||S|B||TRUE"}, nullptr, nullptr, nothing},
      {{"1|a@example.com||S|B", "", "3|a@example.com||S|B"}, nullptr, nullptr, recipient},
      {{"1|a@example.com||S|B", "|||钢板超差|宽度超差||自动"}, nullptr, nullptr, recipient},
      {{"1|a@example.com|||B"}, nullptr, nullptr, "timedbox [提示] 请设置【主题】，再发送邮件 (2000)"},
      {{"1|a@example.com||S|"}, nullptr, nullptr, "timedbox [提示] 请设置【内容】，再发送邮件 (2000)"},
      // A wrong H1 passes; No to the question sends nothing.
      {{"1|a@example.com||S|B", "2|b@example.com||S|B"}, "H1", "时间", question},
  };
  Outbox({});
  qor::RuntimeState().NetworkModeOn = true;
  for (const Case& c : cases) {
    xl::Worksheet& sheet = Outbox(c.rows);
    for (int i = 0; i < 8; ++i) sheet.Cells(1, i + 1).SetValue(vb::Variant(qor::kOutboxTitles[i]));
    if (c.cell) sheet.Range(c.cell).SetValue(vb::Variant(c.typed));
    if (c.shown == question) driver.QueueAnswer(forms::vbNo);
    const std::size_t messages = driver.MessageBoxes().size(), timed = driver.TimedBoxes().size();
    qor::SendOutboxMails();
    EXPECT_EQ(BoxesSince(messages, timed), BoxList{c.shown}) << (c.cell ? c.cell : "") << " " << c.rows.size();
  }
  EXPECT_TRUE(server->Received().empty());
  EXPECT_EQ(StoredState(1), "false ");
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(qor::RuntimeState().NetworkModeOn);
}

TEST_F(OutboxSendingTest, MailsArePausedByTheIntervalButNotAfterTheLast) {
  struct Case {
    int mails;
    const char* interval;
    std::int64_t elapsed;  // the pauses and the second the end notice stays
  };
  for (const Case& c : {Case{4, "3", 3 * 3000 + 1000}, Case{1, "3", 1000}, Case{2, "2.5秒", 2500 + 1000}}) {
    StoreEnciphered(5, 2, c.interval);
    std::vector<std::string> rows;
    for (int i = 1; i <= c.mails; ++i) rows.push_back(std::to_string(i) + "|a@example.com||S|B");
    Outbox(rows);
    const std::int64_t before = sys::Clock::Instance().TickCount();
    SendAnsweringYes();
    EXPECT_EQ(sys::Clock::Instance().TickCount() - before, c.elapsed) << c.mails << " × " << c.interval;
  }
  EXPECT_EQ(server->Received().size(), 7u);
}

TEST_F(OutboxSendingTest, ARefusedMailEndsTheRunAfterMarkingTheOnesBefore) {
  xl::Worksheet& sheet = Outbox({"1|a@example.com||S|B", "2|nobody@example.com||S|B", "3|c@example.com||S|B"});
  qor::RuntimeState().NetworkModeOn = true;
  SendAnsweringYes();
  EXPECT_EQ(server->Received().size(), 1u);
  EXPECT_EQ(SheetState(sheet, 2), std::string("TRUE ") + kToday);
  EXPECT_EQ(StoredState(1), std::string("TRUE ") + kToday);
  EXPECT_EQ(SheetState(sheet, 3), " ");
  EXPECT_EQ(StoredState(2), "false ");
  EXPECT_EQ(SheetState(sheet, 4), " ");
  EXPECT_EQ(StoredState(3), "false ");
  EXPECT_EQ(Notices().back(), kFailed);
  EXPECT_TRUE(qor::RuntimeState().NetworkModeOn);
  EXPECT_FALSE(qor::State().EventsSuspended);
}

// The program dies without a word during the pause after the third of five mails: the three that
// went out stay marked in the table, and the next program, reading the outbox again, sends only the
// two others.
TEST_F(OutboxSendingTest, AProgramStoppedMidwayKeepsWhatWentOutMarked) {
  StoreEnciphered(5, 2, "1");
  Outbox({"1|a@example.com||S1|B", "2|b@example.com||S2|B", "3|c@example.com||S3|B", "4|d@example.com||S4|B",
          "5|e@example.com||S5|B"});
  driver.QueueAnswer(forms::vbYes);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Due at the message processing after the third mail, 2 × 1000 ms of pauses later.
    sys::Clock::Instance().AddTimer(1500, [] { std::raise(SIGKILL); }, false);
    qor::SendOutboxMails();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not stopped midway";
  ASSERT_EQ(server->Received().size(), 3u);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(StoredState(n), std::string("TRUE ") + kToday) << n;
  EXPECT_EQ(StoredState(4), "false ");
  EXPECT_EQ(StoredState(5), "false ");

  // The next program shows the outbox as a query of the table gives it.
  xl::Worksheet& sheet = *static_cast<xl::Worksheet*>(book->FindSheet("发件箱"));
  sheet.Range("2:40").Delete();
  {
    db::Connection cn(qor::ConnectionString(SystemDb()));
    db::Recordset rs = cn.Open("SELECT 序号, 收件人, 抄送, 主题, 内容, 附件, 发送状态 FROM 发件箱 ORDER BY 序号");
    for (long r = 2; !rs.Eof(); rs.MoveNext(), ++r)
      for (int c = 0; c < 7; ++c)
        if (!rs.Value(c).IsNull()) sheet.Cells(r, c + 1).SetValue(rs.Value(c));
  }
  SendAnsweringYes();
  EXPECT_EQ(Boxes().back(), "msgbox [提示] 将发送【2】封邮件，继续发送吗？");
  std::vector<std::string> subjects;
  for (const auto& mail : server->Received()) subjects.push_back(mail.subject);
  EXPECT_EQ(subjects, (std::vector<std::string>{"S1", "S2", "S3", "S4", "S5"}));
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(StoredState(n), std::string("TRUE ") + kToday) << n;
  // The file is left in the system's own journal mode, all in the one file.
  EXPECT_EQ(SqlText("PRAGMA journal_mode"), "delete");
  EXPECT_FALSE(std::filesystem::exists(SystemDb() + "-wal"));
}

// The table is read at the send, not trusted from the sheet: a row naming a stored mail that was
// sent since (and holds another mail by now) or one deleted since is left out before the question,
// not sent, and named; an alert row queued without recipient is marked with the recipient filled in
// on the sheet since. The rows left out stay unmarked on the sheet, and their stored rows as they were.
TEST_F(OutboxSendingTest, AMailMarksOnlyItsOwnStoredRow) {
  xl::Worksheet& sheet = Outbox({"1|a@example.com||New|Body", "2|b@example.com||钢板超差(12-09)|宽度超差",
                                 "9|c@example.com||S|B", "4|d@example.com||2024|12.5"});
  Sql("UPDATE 发件箱 SET 收件人 = 'old@example.com', 主题 = 'Old', 内容 = 'Old body', 发送状态 = 'TRUE', "
      "日期 = '2025-01-02' WHERE 序号 = 1");
  Sql("UPDATE 发件箱 SET 收件人 = '', 附件 = NULL, 发送状态 = '自动' WHERE 序号 = 2");
  Sql("DELETE FROM 发件箱 WHERE 序号 = 9");
  const std::string first = "SELECT 收件人 || 抄送 || 主题 || 内容 || 发送状态 || 日期 FROM 发件箱 WHERE 序号 = 1";
  const std::string before = SqlText(first);
  SendAnsweringYes();
  EXPECT_EQ(Boxes(), (BoxList{"msgbox [提示] 将发送【2】封邮件，继续发送吗？",
                              "timedbox [提示] 第2行所指的邮件已发送，改动请先保存为新邮件，不发送\r"
                              "第4行所指的邮件已不在发件箱表中，不发送 (3000)"}));
  EXPECT_EQ(server->Received().size(), 2u);
  for (long r : {3, 5}) EXPECT_EQ(SheetState(sheet, r), std::string("TRUE ") + kToday) << r;
  for (long r : {2, 4}) EXPECT_EQ(SheetState(sheet, r), " ") << r;
  EXPECT_EQ(SqlText(first), before);
  EXPECT_EQ(StoredState(2), std::string("TRUE ") + kToday);
  EXPECT_EQ(SqlText("SELECT 收件人 FROM 发件箱 WHERE 序号 = 2"), "b@example.com");
  EXPECT_EQ(StoredState(4), std::string("TRUE ") + kToday);
  EXPECT_EQ(SqlText("SELECT count(*) FROM 发件箱"), "3");
  EXPECT_EQ(Notices().back(), "成功发送【2】封邮件……");
}

// Every row's attachments are looked at before anything is sent: a row naming a file that is not
// there is named with the file and left out, unsent and unmarked; the others go as usual.
TEST_F(OutboxSendingTest, ARowWithAMissingAttachmentIsLeftOutBeforeAnythingIsSent) {
  const std::filesystem::path files = machine.Root() / "附件";
  std::filesystem::create_directories(files);
  std::ofstream(files / "报告.txt") << "质检报告";
  const std::string there = (files / "报告.txt").string(), gone = (files / "没有.txt").string();
  xl::Worksheet& sheet = Outbox({"1|a@example.com||S1|B|" + there + ";", "2|b@example.com||S2|B|" + there + ";" + gone,
                                 "3|c@example.com||S3|B"});
  SendAnsweringYes();
  EXPECT_EQ(Boxes(), (BoxList{"msgbox [提示] 将发送【2】封邮件，继续发送吗？",
                              "timedbox [提示] 第3行附件不存在，不发送：" + gone + " (3000)"}));
  std::vector<std::string> subjects;
  for (const auto& mail : server->Received()) subjects.push_back(mail.subject);
  EXPECT_EQ(subjects, (std::vector<std::string>{"S1", "S3"}));
  EXPECT_EQ(SheetState(sheet, 3), " ");
  EXPECT_EQ(StoredState(2), "false ");
  EXPECT_EQ(StoredState(1), std::string("TRUE ") + kToday);
  EXPECT_EQ(StoredState(3), std::string("TRUE ") + kToday);
  EXPECT_EQ(Notices().back(), "成功发送【2】封邮件……");

  // When no row is left, nothing is asked.
  Outbox({"1|a@example.com||S1|B|" + gone});
  const std::size_t messages = driver.MessageBoxes().size();
  qor::SendOutboxMails();
  EXPECT_EQ(driver.MessageBoxes().size(), messages);
  EXPECT_EQ(server->Received().size(), 2u);
  EXPECT_EQ(StoredState(1), "false ");
}

// The system database may be the data folder of other computers: the run never switches it to a
// write-ahead log, at any moment of it, and each mark is in the file as soon as it is made.
TEST_F(OutboxSendingTest, TheRunLeavesTheJournalModeAsItFoundIt) {
  StoreEnciphered(5, 2, "1");
  Outbox({"1|a@example.com||S1|B", "2|b@example.com||S2|B", "3|c@example.com||S3|B"});
  // Looked at from another connection whenever the run lets the host process its messages.
  std::vector<std::string> modes;
  std::vector<int> marks;
  const int timer = sys::Clock::Instance().AddTimer(400, [&] {
    modes.push_back(SqlText("PRAGMA journal_mode") + (std::filesystem::exists(SystemDb() + "-wal") ? " +wal" : ""));
    marks.push_back(std::stoi(SqlText("SELECT count(*) FROM 发件箱 WHERE 发送状态 = 'TRUE'")));
  });
  SendAnsweringYes();
  sys::Clock::Instance().RemoveTimer(timer);
  EXPECT_EQ(server->Received().size(), 3u);
  ASSERT_FALSE(modes.empty());
  for (const std::string& mode : modes) EXPECT_EQ(mode, "delete");
  EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()));
  EXPECT_EQ(marks.back(), 3);
  EXPECT_EQ(SqlText("PRAGMA journal_mode"), "delete");
}

// Column A names a stored mail only by a whole number: a text there is bound, never read as SQL, and
// finds no row. (Rows showing no 序号 whose fields are a stored mail's would be that mail; these
// rows' subjects were changed.)
TEST_F(OutboxSendingTest, OnlyAWholeNumberOnTheSheetFindsAStoredRow) {
  xl::Worksheet& sheet = Outbox({"1|a@example.com||S|B", "2|b@example.com||S|B"});
  sheet.Range("A2").SetValue(vb::Variant("1 or 1=1"));
  sheet.Range("A3").ClearContents();
  sheet.Range("D2:D3").SetValue(vb::Variant("T"));
  SendAnsweringYes();
  EXPECT_EQ(server->Received().size(), 2u);
  EXPECT_EQ(SheetState(sheet, 2), std::string("TRUE ") + kToday);
  EXPECT_EQ(SheetState(sheet, 3), std::string("TRUE ") + kToday);
  EXPECT_EQ(StoredState(1), "false ");
  EXPECT_EQ(StoredState(2), "false ");
  EXPECT_EQ(Boxes(), BoxList{"msgbox [提示] 将发送【2】封邮件，继续发送吗？"});
  EXPECT_EQ(Notices().back(), "成功发送【2】封邮件……\\n第2、3行在发件箱表中没有对应记录，表中未标记");

  // Without the table's column list every sent mail says the database is damaged; sending goes on.
  Outbox({"1|a@example.com||S|B", "2|b@example.com||S|B"});
  Sql("DROP TABLE 发件箱");
  SendAnsweringYes();
  EXPECT_EQ(server->Received().size(), 4u);
  const BoxList boxes = Boxes();
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "msgbox [Morvel工具箱] 数据库损坏，请重装系统"), 2);
  EXPECT_EQ(Notices().back(), "成功发送【2】封邮件……\\n第2、3行在发件箱表中没有对应记录，表中未标记");
}

}  // namespace

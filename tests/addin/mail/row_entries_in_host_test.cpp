// Which stored entry a row is, as a person keeping an outbox and an address book meets it in qorhost:
// a second workbook on the same tables that sends or deletes a mail the first one still shows, a
// stored mail edited on the sheet and sent without 修改, cells inserted or deleted by hand between
// saved rows, a name or a list's 辅助 corrected and saved, 修改 of a row that is no entry of its own
// or that gives its entry another entry's keys, and a body corrected in letter case only. 保存, 修改
// and the send take each row by one rule, and after every case: each entry a row shows is stored as
// the person last stored it, every mail reached the local mail server exactly once, every stored
// mail marked as sent reads what was sent, and every row left out is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/vb/strings.h"
#include "tests/addin/frame/seen_in_host.h"
#include "tests/addin/mail/mail_in_host.h"

namespace {

using qortest::MailHostTest;

// The rows of a table without 序号's gaps closed: "序号|field|…", 日期 left out of 发件箱.
std::vector<std::string> RowsOf(const std::vector<std::string>& stored, bool outbox) {
  std::vector<std::string> rows;
  for (const std::string& row : stored) rows.push_back(outbox ? row.substr(0, row.rfind('|')) : row);
  return rows;
}

TEST_F(MailHostTest, EveryRowIsTakenForTheStoredEntryItShows) {
  const std::string save = Operation("保存");
  const std::string send = "answer yes 将发送\nclick Button231\n";
  // The outbox fetched with 查询 into a workbook that has no outbox sheet yet, or again into its own.
  const std::string query = "click Button213\nform Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\n";
  const std::string queryAgain = "answer yes 重新加载\n" + query;
  const std::string book = "click Button211\npaste B2 \"组\t甲\ta@example.com|组\t乙\tb@example.com\"\n" + save;
  struct Case {
    std::string what;
    std::string script;              // after the sender is set, in a new workbook
    std::string table;               // the table read afterwards
    std::vector<std::string> rows;   // its rows ("|" between the fields; 发件箱 without 日期)
    std::vector<std::string> sent;   // to|cc|subject|body of each mail received, in order
    std::vector<std::string> told;   // texts the run shows
    std::vector<std::string> never;  // texts the run must not show
  };
  const Case cases[] = {
      {"a stale workbook sends a mail another one sent",
       SavedOutboxLines({"a@example.com||周报|本周进度"}) + "new\n" + query + send + "close\n" + send,
       "发件箱",
       {"1|a@example.com||周报|本周进度||TRUE"},
       {"a@example.com||周报|本周进度"},
       {"第2行的邮件已发送，不再发送"},
       {}},
      {"a stale workbook sends a mail another one deleted",
       SavedOutboxLines({"a@example.com||周报|本周进度", "b@example.com||月报|本月进度"}) + "new\n" + query +
           DeleteAt("发件箱!B3") + "close\n" + send,
       "发件箱",
       {"1|a@example.com||周报|本周进度||TRUE"},
       {"a@example.com||周报|本周进度"},
       {"第3行所指的邮件已不在发件箱表中，不发送", "将发送【1】封邮件"},
       {}},
      {"a stored mail edited and sent without 修改, then with it",
       SavedOutboxLines({"a@example.com||周报|本周进度"}) + "type 发件箱!D2 周报（更正）\n" + send +
           ModifyAt("发件箱!D2") + send + queryAgain + send,
       "发件箱",
       {"1|a@example.com||周报（更正）|本周进度||TRUE"},
       {"a@example.com||周报（更正）|本周进度"},
       {"第2行是已保存未发送的邮件，改动未保存，请用【修改】保存改动，不发送", "没有邮件需要发送"},
       {}},
      {"cells inserted by hand between two saved mails",
       SavedOutboxLines({"a@example.com||周报|本周进度", "b@example.com||月报|本月进度"}) +
           "insertcells 发件箱!B3:H3 down\ntype 发件箱!B3 c@example.com\ntype 发件箱!D3 日报\ntype 发件箱!E3 今日进度\n" +
           save + "dump 发件箱!A2:A4\n" + send + queryAgain + send,
       "发件箱",
       {"1|a@example.com||周报|本周进度||TRUE", "2|b@example.com||月报|本月进度||TRUE", "3|c@example.com||日报|今日进度||TRUE"},
       {"a@example.com||周报|本周进度", "c@example.com||日报|今日进度", "b@example.com||月报|本月进度"},
       {"1\n3\n2\n", "没有邮件需要发送"},
       {}},
      {"cells deleted by hand between saved mails, sent before 保存",
       SavedOutboxLines({"a@example.com||周报|本周进度", "b@example.com||月报|本月进度", "c@example.com||日报|今日进度"}) +
           "deletecells 发件箱!B3:H3 up\n" + send + save + "dump 发件箱!A2:A4\n" + queryAgain + send,
       "发件箱",
       {"1|a@example.com||周报|本周进度||TRUE", "2|b@example.com||月报|本月进度||TRUE", "3|c@example.com||日报|今日进度||TRUE"},
       {"a@example.com||周报|本周进度", "c@example.com||日报|今日进度", "b@example.com||月报|本月进度"},
       {"第4行的序号所指邮件在第3行，不发送", "将发送【2】封邮件", "1\n3\n\n"},
       {}},
      {"a body corrected in letter case only",
       SavedOutboxLines({"a@example.com||周报|AbC-123"}) + "type 发件箱!E2 ABC-123\n" + save + send +
           ModifyAt("发件箱!E2") + send,
       "发件箱",
       {"1|a@example.com||周报|ABC-123||TRUE"},
       {"a@example.com||周报|ABC-123"},
       {"第2行是已保存未发送的邮件，改动未保存，请用【修改】保存改动\n",
        "第2行是已保存未发送的邮件，改动未保存，请用【修改】保存改动，不发送"},
       {}},
      {"cells inserted by hand between two saved addresses, and 修改 of the row above",
       book + "insertcells 通讯录!B3:D3 down\npaste 通讯录!B3 \"组\t丙\tc@example.com\"\n" + ModifyAt("通讯录!C3") + save +
           "dump 通讯录!A2:A4\n",
       "通讯录",
       {"1|组|甲|a@example.com", "2|组|乙|b@example.com", "3|组|丙|c@example.com"},
       {},
       {"第3行的序号所指数据在第4行\\n数据未修改", "1\n3\n2\n"},
       {"数据修改完成"}},
      {"a name corrected, saved, then modified",
       book + "type 通讯录!C2 张三\n" + save + ModifyAt("通讯录!C2"),
       "通讯录",
       {"1|组|张三|a@example.com", "2|组|乙|b@example.com"},
       {},
       {"第2行是已保存的数据，改动未保存，请用【修改】保存改动", "notice          数据未全部保存", "数据修改完成"},
       {}},
      {"a list's 辅助 corrected, saved, then modified",
       "click Button466\npaste B2 \"颜色\t红\t主色\"\n" + save + "type 单列录入基础数据!D2 辅色\n" + save +
           ModifyAt("单列录入基础数据!D2"),
       "单列录入基础数据",
       {"1|颜色|红|辅色"},
       {},
       {"第2行是已保存的数据，改动未保存，请用【修改】保存改动", "notice          数据未全部保存", "数据修改完成"},
       {}},
      {"修改 giving an address another entry has",
       book + "type 通讯录!D2 B@example.com\n" + ModifyAt("通讯录!D2"),
       "通讯录",
       {"1|组|甲|a@example.com", "2|组|乙|b@example.com"},
       {},
       {"第2行的【分组、收件人邮箱】与第3行相同\\n数据未修改"},
       {"数据修改完成"}},
      {"修改 of a row never saved",
       book + "paste 通讯录!B4 \"组\t丙\tc@example.com\"\n" + ModifyAt("通讯录!C4"),
       "通讯录",
       {"1|组|甲|a@example.com", "2|组|乙|b@example.com"},
       {},
       {"第4行没有对应的已保存数据\\n数据未修改"},
       {"数据修改完成"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* table : {"发件箱", "通讯录", "单列录入基础数据"}) {
      Sql(std::string("DELETE FROM ") + table);
      Sql("DELETE FROM sqlite_sequence WHERE name = ?", {table});  // numbered from 1 again
    }
    server.Clear();
    const std::string seen = qortest::SeenInHost(
        m, "new\n" + SenderLines() + c.script + Mark("stored rows") + "sql QORBase.db \"SELECT * FROM " + c.table + " ORDER BY 序号\"\n",
        "none");
    if (getenv("SHOWRUN")) std::cerr << "=== " << c.what << "\n" << seen;
    const bool outbox = c.table == "发件箱";
    std::vector<std::string> stored;
    for (std::string line : vb::Split(seen.substr(seen.rfind("stored rows\n") + 12), "\n"))
      if (!line.empty()) stored.push_back(vb::Replace(line, "\t", "|"));
    EXPECT_EQ(RowsOf(stored, outbox), c.rows) << seen;
    std::vector<std::string> sent;
    for (const auto& mail : server.Received()) {
      std::string body = mail.body;
      while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
      sent.push_back(vb::Join(mail.envelopeTo, ",") + "|" + mail.cc + "|" + mail.subject + "|" + body);
    }
    EXPECT_EQ(sent, c.sent) << seen;
    // A stored mail marked as sent reads what went out.
    if (outbox)
      for (const std::string& row : RowsOf(stored, true))
        if (row.ends_with("|TRUE")) {
          const std::vector<std::string> f = vb::Split(row, "|");
          const std::string mail = f[1] + "|" + f[2] + "|" + f[3] + "|" + f[4];
          EXPECT_NE(std::find(sent.begin(), sent.end(), mail), sent.end()) << row << "\n" << seen;
        }
    for (const std::string& text : c.told) EXPECT_NE(seen.find(text), std::string::npos) << text << "\n" << seen;
    for (const std::string& text : c.never) EXPECT_EQ(seen.find(text), std::string::npos) << text << "\n" << seen;
  }
}

}  // namespace

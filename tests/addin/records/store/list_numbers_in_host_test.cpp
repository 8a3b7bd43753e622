// The numbered lists and the outbox saved in qorhost as a person saves them: after 保存 column A
// shows the 序号 of the stored row each row is, whatever it held before (and stays empty for a row
// not stored), so that 修改 and 删除 take exactly the row the person sees, also where the stored
// numbers have gaps; 删除 names the rows that have no stored entry and keeps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/addin_in_host.h"

namespace {

class ListNumbersInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
  }
  // The lines a run printed between the lines Mark("begin NAME") and Mark("end NAME") printed.
  static std::string Between(const std::string& out, const std::string& name) {
    return AddinInHostFixture::Between(out, "begin " + name, "end " + name);
  }
  // The lines of a run that the test reads: dumps and the rows of the sql lines.
  std::string Run(const std::string& script) {
    const qortest::HostRun run = RunScript(script);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }
};

// The address book holds entries 1, 2, 4 and 5 (3 was deleted once). Two entries typed and saved
// show 6 and 7; deleting the first takes only it, and the table holds the earlier entries and the
// one the sheet still shows.
TEST_F(ListNumbersInHostTest, AddressBookEntriesShowTheirStoredNumbersAndDeleteOnlyThemselves) {
  Sql("INSERT INTO 通讯录 VALUES (1, '组', '甲', 'a@example.com');"
      "INSERT INTO 通讯录 VALUES (2, '组', '乙', 'b@example.com');"
      "INSERT INTO 通讯录 VALUES (4, '组', '丁', 'd@example.com');"
      "INSERT INTO 通讯录 VALUES (5, '组', '戊', 'e@example.com');");
  const std::string out = Run(
      "new\nclick Button211\n"
      "type 通讯录!B2 组\ntype 通讯录!C2 己\ntype 通讯录!D2 f@example.com\n"
      "type 通讯录!B3 组\ntype 通讯录!C3 庚\ntype 通讯录!D3 g@example.com\n" +
      Operation("保存") + "dump 通讯录!A2:C3\n" + DeleteAt("通讯录!C2") + "dump 通讯录!A2:C3\n"
      "sql QORBase.db \"SELECT 'stored ' || group_concat(序号 || 收件人, ',') FROM (SELECT * FROM 通讯录 ORDER BY 序号)\"\n");
  EXPECT_NE(out.find("6\t组\t己\n7\t组\t庚\n"), std::string::npos) << out;
  EXPECT_NE(out.find("7\t组\t庚\n\t\t\n"), std::string::npos) << out;
  EXPECT_NE(out.find("stored 1甲,2乙,4丁,5戊,7庚\n"), std::string::npos) << out;
}

// The base-data list holds rows 1 and 3 (2 was deleted once); two new rows saved show 4 and 5, and
// deleting the first takes only it.
TEST_F(ListNumbersInHostTest, BaseDataRowsShowTheirStoredNumbersAndDeleteOnlyThemselves) {
  Sql("INSERT INTO 单列录入基础数据 VALUES (1, '颜色', '红', '');"
      "INSERT INTO 单列录入基础数据 VALUES (3, '颜色', '蓝', '');");
  const std::string out = Run(
      "new\nclick Button466\n"
      "type 单列录入基础数据!B2 颜色\ntype 单列录入基础数据!C2 绿\n"
      "type 单列录入基础数据!B3 颜色\ntype 单列录入基础数据!C3 白\n" +
      Operation("保存") + "dump 单列录入基础数据!A2:C3\n" + DeleteAt("单列录入基础数据!C2") +
      "dump 单列录入基础数据!A2:C3\n"
      "sql QORBase.db \"SELECT 'stored ' || group_concat(序号 || 数据, ',') FROM (SELECT * FROM 单列录入基础数据 ORDER BY 序号)\"\n");
  EXPECT_NE(out.find("4\t颜色\t绿\n5\t颜色\t白\n"), std::string::npos) << out;
  EXPECT_NE(out.find("5\t颜色\t白\n\t\t\n"), std::string::npos) << out;
  EXPECT_NE(out.find("stored 1红,3蓝,5白\n"), std::string::npos) << out;
}

// A date and times (midnight too) typed as 数据 of the base-data list: the table keeps them as date
// and time texts, and a second 保存 finds the rows the first one stored, so they are stored once and
// keep their 序号.
TEST_F(ListNumbersInHostTest, DatesAndTimesAsDataAreStoredOnce) {
  const std::string out = Run(
      "new\nclick Button466\ntype B2 日期\ntype C2 2026/1/5\ntype B3 时间\ntype C3 8:30\ntype B4 时间\ntype C4 0:00\n" +
      Operation("保存") + Operation("保存") + Mark("begin numbers") + "dump A2:A4\n" + Mark("end numbers") +
      "sql QORBase.db \"SELECT 'stored ' || group_concat(数据, ',') FROM (SELECT * FROM 单列录入基础数据 ORDER BY 序号)\"\n");
  EXPECT_EQ(Between(out, "numbers"), "1\n2\n3\n") << out;
  EXPECT_NE(out.find("stored 2026-01-05,08:30:00,00:00:00\n"), std::string::npos) << out;
}

// 删除 over three rows of the address book: the stored one goes; a row whose A holds no number and
// one whose A names no stored entry delete nothing, stay on the sheet and are named in the notice
// (where they stand after the deletion).
TEST_F(ListNumbersInHostTest, DeleteKeepsAndNamesTheRowsWithoutAStoredEntry) {
  Sql("INSERT INTO 通讯录 VALUES (1, '组', '甲', 'a@example.com');");
  const std::string out = Run(
      "new\nclick Button211\npaste B2 \"组\t乙\tb@example.com\"\n" + Operation("保存") +
      "paste A3 \"x\t组\t丙\tc@example.com|99\t组\t丁\td@example.com\"\n"
      "select A2:B4\nchoose rxddSelectSheet 删除\nanswer yes 将删除\nclick Button512\n" +
      Mark("begin sheet") + "dump A2:C3\n" + Mark("end sheet") +
      "sql QORBase.db \"SELECT 'stored ' || group_concat(序号 || 收件人, ',') FROM 通讯录\"\n");
  EXPECT_NE(out.find("timedbox [提示] 数据已删除\\n第2、3行没有对应的已保存数据，未删除\n"), std::string::npos) << out;
  EXPECT_EQ(Between(out, "sheet"), "x\t组\t丙\n99\t组\t丁\n") << out;
  EXPECT_NE(out.find("stored 1甲\n"), std::string::npos) << out;
}

// A list or outbox sheet whose column A a person filled before 保存: a 序号 pasted with a copied row
// (the copy changed in its key, or for the outbox sent to another recipient), a typed number naming
// another stored entry, a formula, a text and a fraction. After 保存 each new row shows the 序号 the
// table gave it; a list row whose A names a stored entry that no other row shows (the typed number,
// the formula) is that entry changed, which 保存 names and leaves to 修改, while for the outbox, whose
// stored mails went out, such a row is a new mail. 修改 changes a new row and 删除 deletes it, never
// the entries 1 and 2 stored before; an entry whose key is changed and saved again is that entry
// edited (保存 leaves it to 修改, and it keeps its 序号). In the end the table holds exactly what the
// sheet shows of the new rows, row by row (and entry 3, stored under its old key).
TEST_F(ListNumbersInHostTest, EveryStoredRowShowsItsOwnNumberWhateverColumnAHeld) {
  struct Case {
    std::string table, open;
    std::vector<std::string> entry;  // the cells from column B of entry K ("K" stands for K)
    char modified;                   // a column 修改 changes (no key, nothing the save compares); 0: none
    char key;                        // a key column, and the value that changes entry 3's key
    std::string changedKey;
  };
  const Case cases[] = {
      {"通讯录", "click Button211\n", {"组", "人K", "pK@example.com"}, 'C', 'D', "p99@example.com"},
      {"单列录入基础数据", "click Button466\n", {"颜色", "色K", ""}, 'D', 'C', "色99"},
      {"单列录入规则设置", "click Button465\n", {"Sheet1", "$B$K", "字段K"}, 'D', 'C', "$B$99"},
      {"多列录入规则设置", "click Button467\n", {"Sheet1", "$C$K", "名称", "物料", "", ""}, 'G', 'C', "$C$99"},
      {"动态下拉列表", "click Button464\n", {"", "Sheet1", "$DK", "", "", "", ""}, 0, 'D', "$D99"},
      // copies of one mail to other recipients
      {"发件箱", "click Button213\n", {"rK@example.com", "", "通知", "请查收", "", "", ""}, 'C', 'B', "r99@example.com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const bool outbox = c.table == "发件箱";
    auto cells = [&](int k, const std::string& between) {
      std::string text;
      for (std::size_t i = 0; i < c.entry.size(); ++i) {
        std::string cell = c.entry[i];
        if (const std::size_t at = cell.find('K'); at != std::string::npos) cell.replace(at, 1, std::to_string(k));
        text += (i ? between : "") + cell;
      }
      return text;
    };
    auto paste = [&](const std::string& ref, const std::string& a, int k) {
      return "paste " + ref + " \"" + a + (ref[0] == 'A' ? "\t" : "") + cells(k, "\t") + "\"\n";
    };
    Sql("INSERT INTO " + c.table + " VALUES (1, '" + cells(91, "', '") + "');"
        "INSERT INTO " + c.table + " VALUES (2, '" + cells(92, "', '") + "');");
    // The stored mails went out already: a row naming one of them with other fields is a new mail
    // (an unsent one would be that mail edited, which 保存 leaves to 修改).
    if (c.table == "发件箱") Sql("UPDATE 发件箱 SET 发送状态 = 'TRUE'");
    const std::string last(1, static_cast<char>('A' + c.entry.size()));
    const std::string rows = "sql QORBase.db \"SELECT * FROM " + c.table + " ORDER BY 序号\"\n";
    std::string script = "new\n" + c.open + Mark("begin before") + rows + Mark("end before") +
                         // one entry saved as a person first saves one
                         paste("B2", "", 1) + Operation("保存") +
                         // its row copied below with its 序号, and rows whose A holds a typed number
                         // naming entry 1, a formula naming entry 2, a text and a fraction
                         paste("A3", "3", 2) + paste("A4", "1", 3) + paste("B5", "", 4) + "type A5 =A4+1\n" +
                         paste("A6", "x", 5) + paste("A7", "1.5", 6) + Operation("保存") +
                         Mark("begin numbers") + "dump A2:A7\n" + Mark("end numbers");
    // A new row: the fourth for the outbox, the sixth for the lists (their fourth is entry 1).
    const std::string newRow = outbox ? "4" : "6";
    if (c.modified) script += std::string("type ") + c.modified + newRow + " 改\nselect " + c.modified + newRow + "\n" + Operation("修改");
    script += DeleteAt("B3") + "type " + c.key + "2 " + c.changedKey + "\n" + Operation("保存") +
              Mark("begin sheet") + "dump A2:" + last + "6\n" + Mark("end sheet") + Mark("begin after") + rows +
              Mark("end after");
    const std::string out = Run(script);
    EXPECT_EQ(Between(out, "numbers"), outbox ? "3\n4\n5\n6\n7\n8\n" : "3\n4\n1\n2\n5\n6\n") << out;
    if (!outbox) EXPECT_NE(out.find("第4、5行是已保存的数据，改动未保存，"), std::string::npos) << out;
    const std::string before = Between(out, "before"), after = Between(out, "after");
    EXPECT_EQ(after.substr(0, before.size()), before) << out;
    std::vector<std::string> shown, stored;
    std::istringstream sheetLines(Between(out, "sheet")), storedLines(after.substr(before.size()));
    // Left out: entry 3 (its key changed on the sheet), and on the lists the rows showing entries 1
    // and 2 changed.
    for (std::string line; std::getline(sheetLines, line);)
      if (line.rfind("3\t", 0) != 0 && (outbox || (line.rfind("1\t", 0) != 0 && line.rfind("2\t", 0) != 0)))
        shown.push_back(line);
    for (std::string line; std::getline(storedLines, line);)
      if (line.rfind("3\t", 0) != 0) stored.push_back(line);
    std::sort(shown.begin(), shown.end(),
              [](const std::string& a, const std::string& b) { return std::atol(a.c_str()) < std::atol(b.c_str()); });
    EXPECT_EQ(shown, stored) << out;
    if (outbox) {
      EXPECT_NE(out.find("第2行是已保存未发送的邮件，改动未保存，请用【修改】保存改动"), std::string::npos) << out;
      ASSERT_EQ(shown.size(), 4u) << out;
    } else {
      EXPECT_NE(out.find("第2、3、4行是已保存的数据，改动未保存，"), std::string::npos) << out;
      ASSERT_EQ(shown.size(), 2u) << out;
    }
    if (c.modified) EXPECT_NE(shown.front().find("改"), std::string::npos) << out;
  }
}

}  // namespace

// "查询" in qorhost on real workbooks and SQLite files: the record-operation drop-down opens the query
// dialog, whose script fills the address book's sheet, and a key's record sheet after the key was
// chosen in the ribbon's key box, a text key shown as stored.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/command_output.h"
#include "tests/support/addin_in_host.h"

namespace {
namespace fs = std::filesystem;

class QueryInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    // Every ribbon group shown, the record group among them.
    Ini("menuset", "optvalue", "111111111");
  }
  // Key K of group 质检: its key item 编号 and a 数字 item 宽度 with two decimals, its input template
  // and rule, and the record database.
  void DefineKeyK() {
    Sql(std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (10001, '质检', 'K', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (10002, '质检', 'K', '宽度', '', '5', '0.05', '', '', '-0.05', '', '宽', '', 0, 0, '数字');"
        "INSERT INTO 目录清单 VALUES (1, '质检', 'K', 0, '');"
        "INSERT INTO 录入模板清单 VALUES (1, 'K.xltx', '质检', 'K', 0, '');"
        "INSERT INTO 录入规则设置 VALUES (1, 'K.xltx', 'K', '宽', '$B$2', '', '记录2');");
    MakeRecordDatabase();
    xl::Application app;
    xl::Workbook& wb = app.Workbooks().Add();
    fs::create_directories(m.Program() / "录入模板");
    wb.SaveAs(m.Program() / "录入模板" / "K.xltx", xl::xlOpenXMLTemplate);
  }
  // Key 板 of group 质检: its key item 编号 and the 数字 items 长度 and 宽度, each within ±0.2 and
  // ±0.1 of its reference (one decimal shown), with their input template and rules.
  void DefineKeyPlate() {
    Sql(std::string(qortest::kCreateItemDetailTable) +
        "INSERT INTO 项目明细规则 VALUES (20001, '质检', '板', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
        "INSERT INTO 项目明细规则 VALUES (20002, '质检', '板', '长度', '', '100', '0.2', '0.1', '-0.1', '-0.2', '', '长', '', 0, 0, '数字');"
        "INSERT INTO 项目明细规则 VALUES (20003, '质检', '板', '宽度', '', '50', '0.2', '0.1', '-0.1', '-0.2', '', '宽', '', 0, 0, '数字');"
        "INSERT INTO 目录清单 VALUES (2, '质检', '板', 0, '');"
        "INSERT INTO 录入模板清单 VALUES (2, '板.xltx', '质检', '板', 0, '');"
        "INSERT INTO 录入规则设置 VALUES (2, '板.xltx', '板', '长', '$B$2', '', '记录2');"
        "INSERT INTO 录入规则设置 VALUES (3, '板.xltx', '板', '宽', '$B$3', '', '记录3');");
    MakeRecordDatabase();
    xl::Application app;
    xl::Workbook& wb = app.Workbooks().Add();
    fs::create_directories(m.Program() / "录入模板");
    wb.SaveAs(m.Program() / "录入模板" / "板.xltx", xl::xlOpenXMLTemplate);
  }
  // What the sqlite3 command line answers on a database of the program folder: the first column of
  // every row, parted by blanks.
  std::string Sqlite3(const std::string& database, const std::string& select) {
    std::string out = qortest::CommandOutput("sqlite3 -separator ' ' '" + (m.Program() / database).string() +
                                             "' \"SELECT group_concat(v, ' ') FROM (" + select + ")\"");
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // The first column of a sheet's rows from row 2 down to the first empty one, parted by blanks.
  static std::string Shown(const std::string& out, const std::string& dumpHead) {
    std::size_t at = out.rfind(dumpHead);
    if (at == std::string::npos) return "?";
    std::string shown;
    for (at += dumpHead.size(); at < out.size() && out[at] != '\t' && out[at] != '\n';) {
      const std::size_t end = out.find_first_of("\t\n", at);
      shown += (shown.empty() ? "" : " ") + out.substr(at, end - at);
      at = out.find('\n', end) + 1;
    }
    return shown;
  }
};

TEST_F(QueryInHostTest, TheAddressBookSheetShowsTheRowsOfAGroup) {
  const fs::path book = MakeWorkbook("mail.xlsx", [](xl::Workbook& wb) { wb.WorksheetAt(1).SetName("通讯录"); });
  auto run = RunScript(
      "sql QORBase.db \"INSERT INTO 通讯录 (序号, 分组, 收件人, 收件人邮箱) VALUES (3, '同事', '王五', 'w@x.cn'), "
      "(1, '同事', '张三', 'z@x.cn'), (2, '家人', '李四', 'l@x.cn')\"\n"
      "open " + book.string() + "\n"
      "form Frm_Query choose Combo1(0) 分组; set Text1(0) 同事; click Command1; click Command2\n"
      "choose rxddSelectSheet 查询\n"
      "dump 通讯录!A1:D4\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("form Frm_Query shown"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("序号\t分组\t收件人\t收件人邮箱\n1\t同事\t张三\tz@x.cn\n3\t同事\t王五\tw@x.cn\n\t\t\t\n"),
            std::string::npos)
      << run.out;
}

TEST_F(QueryInHostTest, AKeysRecordSheetShowsTheMatchingRecords) {
  DefineKeyK();
  auto run = RunScript(
      "sql Data.db \"CREATE TABLE IF NOT EXISTS K (主键0 VARCHAR(255), 数字1 SINGLE)\"\n"
      "sql Data.db \"INSERT INTO K VALUES ('A-1', 5.01), ('B-2', 4.98), ('B-3', 5)\"\n"
      "new\n"
      "choose Combo511 K\n"
      "sheet K记录\n"
      "form Frm_Query choose Combo1(0) 编号; set Text1(0) B; click Command1\n"
      "choose rxddSelectSheet 查询\n"
      "dump K记录!A1:B4\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("编号\t宽\nB-2\t4.98\nB-3\t5.00\n\t\n"), std::string::npos) << run.out;
}

// The record table has grown past what a sheet holds below its header: 查询 without a condition
// keeps the rows the sheet shows and says how many records matched and how many a sheet holds.
TEST_F(QueryInHostTest, AResultLargerThanASheetKeepsTheRecordSheetAndSaysSo) {
  DefineKeyK();
  auto run = RunScript(
      "sql Data.db \"CREATE TABLE IF NOT EXISTS K (主键0 VARCHAR(255), 数字1 SINGLE)\"\n"
      "sql Data.db \"INSERT INTO K VALUES ('A-1', 5.01), ('B-2', 4.98)\"\n"
      "new\nchoose Combo511 K\nsheet K记录\n"
      "form Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\n"
      "sql Data.db \"WITH RECURSIVE r(n) AS (SELECT 3 UNION ALL SELECT n + 1 FROM r WHERE n < 1048576) "
      "INSERT INTO K SELECT 'C-' || n, 5 FROM r\"\n"
      "form Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\n"
      "dump K记录!A1:B4\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("查询到1048576条数据，超过一张工作表可容纳的1048575行，工作表未作更改。"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("错误，未查询到数据"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("编号\t宽\nA-1\t5.01\nB-2\t4.98\n\t\n"), std::string::npos) << run.out;
}

// A key whose key item is a text: the record with key 007 shows 007 (not the number 7), and 删除 of
// its row takes that record, not the one with key 7.
TEST_F(QueryInHostTest, ARecordSheetShowsATextKeyAsStoredAndDeletesItsRecord) {
  DefineKeyK();
  auto run = RunScript(
      "sql Data.db \"CREATE TABLE IF NOT EXISTS K (主键0 VARCHAR(255), 数字1 SINGLE)\"\n"
      "sql Data.db \"INSERT INTO K VALUES ('007', 5.01), ('7', 4.98)\"\n"
      "new\nchoose Combo511 K\nsheet K记录\n"
      "form Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\ndump K记录!A2:B3\n"
      "select A2\nchoose rxddSelectSheet 删除\nanswer yes 将删除\nclick Button512\n"
      "sql Data.db \"SELECT 'left ' || group_concat(主键0) FROM K\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("007\t5.01\n7\t4.98\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("left 7\n"), std::string::npos) << run.out;
}

// A date range takes only values that hold a day: a time of day alone is no day of January 2000,
// however SQLite would read it; a date and time counts by its day.
TEST_F(QueryInHostTest, ATimeAloneNeverFallsInADateRange) {
  const fs::path book = MakeWorkbook("out.xlsx", [](xl::Workbook& wb) { wb.WorksheetAt(1).SetName("发件箱"); });
  auto run = RunScript(
      "sql QORBase.db \"INSERT INTO 发件箱 (收件人, 主题, 日期) VALUES ('a', 'Q01', '2000-01-01'), ('a', 'Q02', '08:30:00'), "
      "('a', 'Q03', '1999-12-31 23:59:59'), ('a', 'Q04', '2000-01-31 23:59:59'), ('a', 'Q05', NULL), "
      "('a', 'Q06', '2000-02-01'), ('a', 'Q07', '2000-01-15 08:00:00'), ('a', 'Q08', '00:00:00'), "
      "('a', 'Q09', '23:59:59'), ('a', 'Q10', '12:00')\"\n"
      "open " + book.string() + "\n"
      "form Frm_Query tick Check1; set Text2(1) 2000; set Text2(2) 1; set Text2(3) 1; set Text2(4) 2000; "
      "set Text2(5) 1; set Text2(6) 31; click Command1\n"
      "choose rxddSelectSheet 查询\ndump 发件箱!D1:D12\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::string oracle = Sqlite3("QORBase.db",
                                     "SELECT 主题 AS v FROM 发件箱 WHERE substr(日期, 1, 10) BETWEEN '2000-01-01' AND "
                                     "'2000-01-31' AND 日期 LIKE '____-__-__%' ORDER BY 主题");
  EXPECT_EQ(oracle, "Q01 Q04 Q07");
  EXPECT_EQ(Shown(run.out, "主题\n"), oracle) << run.out;
}

// A text condition sets letter case aside in every script, as the tools do; % and _ stay wildcards.
TEST_F(QueryInHostTest, ATextConditionIgnoresCaseInEveryScript) {
  const fs::path book = MakeWorkbook("mail.xlsx", [](xl::Workbook& wb) { wb.WorksheetAt(1).SetName("通讯录"); });
  const struct { const char* condition; const char* found; } cases[] = {
      {"émile", "1 2"}, {"ΣΟΦΙΑ", "3 4"}, {"иван", "5 6"}, {"É%E", "1 2"}, {"_ВАН", "5 6"}, {"obrien", ""}, {"O'B", "7"},
  };
  for (const auto& c : cases) {
    auto run = RunScript(
        "sql QORBase.db \"INSERT INTO 通讯录 (序号, 分组, 收件人) VALUES (1, 'g', 'Émile'), (2, 'g', 'émile'), "
        "(3, 'g', 'ΣΟΦΙΑ'), (4, 'g', 'σοφια'), (5, 'g', 'ИВАН'), (6, 'g', 'иван'), (7, 'g', 'O''Brien'), (8, 'g', 'x')\"\n"
        "open " + book.string() + "\n"
        "form Frm_Query choose Combo1(0) 收件人; set Text1(0) " + c.condition + "; click Command1\n"
        "choose rxddSelectSheet 查询\ndump 通讯录!A1:A9\nsql QORBase.db \"DELETE FROM 通讯录\"\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(Shown(run.out, "序号\n"), c.found) << c.condition << "\n" << run.out;
  }
}

// Numbers of every size are found as the value list writes them and as the sheet shows them.
TEST_F(QueryInHostTest, ANumberPickedOrTypedFindsItsRecords) {
  DefineKeyK();
  const struct { const char* how; const char* value; const char* oracle; } cases[] = {
      {"choose List1", "1E-05", "数字1 = 1e-05"},
      {"choose List1", "1E+15", "数字1 = 1e15"},
      {"set Text1(0)", "0.00005", "数字1 = 5e-05"},
      {"set Text1(0)", "1E+15", "数字1 = 1e15"},
      {"set Text1(0)", "-0.5", "数字1 = -0.5"},
      {"choose List1", "100", "数字1 = 100"},
  };
  for (const auto& c : cases) {
    auto run = RunScript(
        "sql Data.db \"CREATE TABLE IF NOT EXISTS K (主键0 VARCHAR(255), 数字1 SINGLE)\"\n"
        "sql Data.db \"DELETE FROM K\"\n"
        "sql Data.db \"INSERT INTO K VALUES ('N1', 0.00001), ('N2', 0.00005), ('N3', 1e15), ('N4', 100), ('N5', 7), ('N6', -0.5)\"\n"
        "new\nchoose Combo511 K\nsheet K记录\n"
        "form Frm_Query choose Combo1(0) 宽; " + std::string(c.how) + " " + c.value + "; click Command1\n"
        "choose rxddSelectSheet 查询\ndump K记录!A1:A6\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::string oracle = Sqlite3("Data.db", std::string("SELECT 主键0 AS v FROM K WHERE ") + c.oracle + " ORDER BY 1");
    EXPECT_FALSE(oracle.empty()) << c.value;
    EXPECT_EQ(Shown(run.out, "编号\n"), oracle) << c.value << "\n" << run.out;
  }
}

// 修改 after 查询 writes back what the sheet holds: the stored number behind a 数字 cell, shown with its
// tolerance's decimals, whatever those hide. A stored 50.05 shown as 50.1 stays 50.05 when only
// another field of its row changes; what the person typed is stored as typed, a value that equals
// what the cell showed included.
TEST_F(QueryInHostTest, ModifyAfterAQueryKeepsTheStoredNumbersThePersonDidNotChange) {
  DefineKeyPlate();
  const struct { const char* typed; const char* shown; const char* stored; } cases[] = {
      {"", "P1\t100.1\t50.0\nP2\t100.0\t50.1\n", "P1=100.1/50 P2=100/50.05"},
      {"type B3 99.8\n", "P1\t100.1\t50.0\nP2\t99.8\t50.1\n", "P1=100.1/50 P2=99.8/50.05"},
      {"type C3 50.1\n", "P1\t100.1\t50.0\nP2\t100.0\t50.1\n", "P1=100.1/50 P2=100/50.1"},
      {"type C2 50.04\ntype B3 99.86\n", "P1\t100.1\t50.0\nP2\t99.9\t50.1\n", "P1=100.1/50.04 P2=99.86/50.05"},
  };
  for (const auto& c : cases) {
    auto run = RunScript(
        "sql Data.db \"CREATE TABLE IF NOT EXISTS 板 (主键0 VARCHAR(255), 数字1 SINGLE, 数字2 SINGLE)\"\n"
        "sql Data.db \"DELETE FROM 板\"\n"
        "sql Data.db \"INSERT INTO 板 VALUES ('P1', 100.1, 50), ('P2', 100, 50.05)\"\n"
        "new\nchoose Combo511 板\nsheet 板记录\n"
        "form Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\n" +
        std::string(c.typed) + "dump 板记录!A2:C3\n" + ModifyAt("A2:C3") +
        "sql Data.db \"SELECT 'stored ' || group_concat(printf('%s=%.15g/%.15g', 主键0, 数字1, 数字2), ' ') "
        "FROM (SELECT * FROM 板 ORDER BY 主键0)\"\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.typed << "\n" << run.out;
    EXPECT_NE(run.out.find("数据修改完成"), std::string::npos) << c.typed << "\n" << run.out;
    EXPECT_NE(run.out.find(std::string("stored ") + c.stored + "\n"), std::string::npos) << c.typed << "\n" << run.out;
  }
}

}  // namespace

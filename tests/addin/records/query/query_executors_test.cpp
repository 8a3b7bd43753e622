// The five executors behind "查询": what they write into the active sheet (header, cleared old rows,
// the rows found from A2), their orders and filters, the formats of record sheets, and what a
// failing or empty query leaves. After every query the host's events are no longer suspended and
// screen updating is on. Texts a tool of another code page stored come into a workbook that saves
// and opens again.
#include <fstream>
#include <functional>
#include <memory>
#include <tuple>

#include "addin/records/query/record_table_format.h"
#include "common/data_files_reach.h"
#include "common/settings_file.h"
#include "platform/vb/color.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbooks.h"
#include "tests/support/command_output.h"
#include "tests/addin/records/query/query_fixture.h"

namespace {

class QueryExecutorsTest : public qortest::QueryTest {
 protected:
  // Runs "查询" with the dialog's actions and checks the state every query leaves.
  void RunQuery(const std::string& actions) {
    app.SetScreenUpdating(false);
    Query(actions.empty() ? "click Command1" : actions + "; click Command1");
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_TRUE(app.ScreenUpdating());
  }
  long Fill(xl::Worksheet& sheet, const char* cell) { return sheet.Range(cell).Interior().Color(); }
  static constexpr long kHeaderFill = vb::RGB(204, 255, 255);
};

TEST_F(QueryExecutorsTest, AddressBookRowsOfAGroupInNumberOrder) {
  BaseSql("INSERT INTO 通讯录 (序号, 分组, 收件人, 收件人邮箱) VALUES (3, '同事', '王五', 'w@x.cn'), (1, '同事', '张三', NULL), "
          "(2, '家人', '李四', 'l@x.cn')");
  xl::Worksheet& sheet = ShowSheet("通讯录");
  RunQuery("choose Combo1(0) 分组; set Text1(0) 同事");
  EXPECT_EQ(Dump(sheet, "A1:D4"), (std::vector<std::string>{"序号|分组|收件人|收件人邮箱", "1|同事|张三|", "3|同事|王五|w@x.cn", "|||"}));
  EXPECT_EQ(Fill(sheet, "D1"), kHeaderFill);
  EXPECT_NE(Fill(sheet, "E1"), kHeaderFill);
}

TEST_F(QueryExecutorsTest, FavouritesComeUnorderedAndAShorterResultClearsTheOldRows) {
  BaseSql("INSERT INTO 收藏夹 (分组, 标题, 路径) VALUES ('乙', 'b', '/b'), ('甲', 'a', '/a'), ('乙', 'c', '/c')");
  xl::Worksheet& sheet = ShowSheet("收藏夹");
  for (long row = 2; row <= 6; ++row) {
    sheet.Cells(row, 1).SetValue(vb::Variant("old"));
    sheet.Cells(row, 3).Interior().SetColor(vb::RGB(255, 0, 0));
    sheet.Cells(row, 4).SetValue(vb::Variant("beside"));
  }
  RunQuery("");
  EXPECT_EQ(DataRows(sheet, 3), (std::vector<std::string>{"乙|b|/b", "甲|a|/a", "乙|c|/c"}));

  RunQuery("choose Combo1(0) 分组; set Text1(0) 乙");
  EXPECT_EQ(DataRows(sheet, 3), (std::vector<std::string>{"乙|b|/b", "乙|c|/c"}));
  EXPECT_EQ(sheet.Range("A4").Text(), "");
  EXPECT_EQ(Fill(sheet, "C6"), vb::RGB(255, 255, 255));  // formats go with the values
  EXPECT_EQ(sheet.Range("D6").Text(), "beside");          // beyond the table's columns: kept
}

TEST_F(QueryExecutorsTest, TheOutboxDateRangeIncludesBothEnds) {
  BaseSql("INSERT INTO 发件箱 (收件人, 主题, 日期) VALUES ('a', '年末', '2023-12-31'), ('b', '年初', '2024-01-01'), "
          "('c', '月中', '2024-01-15'), ('d', '月末', '2024-01-31'), ('e', '二月', '2024-02-01'), ('f', '无日期', '明天')");
  xl::Worksheet& sheet = ShowSheet("发件箱");
  RunQuery("tick Check1; set Text2(1) 2024; set Text2(2) 1; set Text2(3) 1; set Text2(4) 2024; set Text2(5) 1; "
           "set Text2(6) 31");
  std::vector<std::string> subjects;
  for (long row = 2; !sheet.Cells(row, 1).Text().empty(); ++row) subjects.push_back(sheet.Cells(row, 4).Text());
  EXPECT_EQ(subjects, (std::vector<std::string>{"年初", "月中", "月末"}));
}

// A record a tool of another code page wrote (its text in GBK, no UTF-8) comes into the sheet as the
// database holds it; the workbook saved with it opens again, here and in openpyxl, each longest piece
// of a character cut short read as one U+FFFD and the rest of the text kept.
TEST_F(QueryExecutorsTest, ATextThatIsNoUtf8IsSavedAsAWorkbookThatOpens) {
  BaseSql("INSERT INTO 通讯录 (序号, 分组, 收件人) VALUES (1, '同事', CAST(X'C4E3BAC3' AS TEXT) || ' 张三')");
  xl::Worksheet& sheet = ShowSheet("通讯录");
  RunQuery("");
  ASSERT_EQ(sheet.Range("C2").Text(), "\xC4\xE3\xBA\xC3 张三");
  const std::filesystem::path saved = machine.Root() / "gbk.xlsx";
  Book().SaveCopyAs(saved);
  const std::string replaced = "\uFFFD\uFFFD\uFFFD 张三";
  xl::Workbook& again = app.Workbooks().Open(saved);
  EXPECT_EQ(static_cast<xl::Worksheet&>(*again.FindSheet("通讯录")).Range("C2").Text(), replaced);
  const std::string seen = qortest::CommandOutput(
      "PYTHONIOENCODING=utf-8 /usr/bin/python3 -c 'import openpyxl, sys\nprint(openpyxl.load_workbook(sys.argv[1])[\"通讯录\"][\"C2\"].value)' '" +
      saved.string() + "' 2>&1");
  EXPECT_EQ(seen, replaced + "\n");
}

TEST_F(QueryExecutorsTest, AnEmptyResultLeavesTheHeaderAndNoRows) {
  BaseSql("INSERT INTO 通讯录 (分组, 收件人) VALUES ('同事', '张三')");
  xl::Worksheet& sheet = ShowSheet("通讯录");
  RunQuery("");
  RunQuery("choose Combo1(0) 收件人; set Text1(0) 无此人");
  EXPECT_EQ(sheet.Range("A1").Text(), "序号");
  EXPECT_EQ(sheet.Range("A2").Text(), "");
  EXPECT_TRUE(driver.TimedBoxes().empty());
}

TEST_F(QueryExecutorsTest, ItemRulesShowTheirCaptionsAndBlankFalseFlags) {
  qor::AccessIniFile("write", machine.Program() / "TimeData.db", "MainField", "主键", "零件号");
  DefineKey(1, "检验", "甲", {{"主键", "编号"}, {"数字", "长度"}});
  BaseSql("UPDATE 项目明细规则 SET 多行 = -1 WHERE 序号 = 10002");
  xl::Worksheet& sheet = ShowSheet("项目明细规则");
  RunQuery("");
  EXPECT_EQ(sheet.Range("B1").Text() + "|" + sheet.Range("C1").Text() + "|" + sheet.Range("L1").Text(), "分组|零件号|别名");
  EXPECT_EQ(Fill(sheet, "P1"), kHeaderFill);
  // 多行 and 按分组 are the 14th and 15th columns.
  EXPECT_EQ(sheet.Range("N2").Text() + "|" + sheet.Range("O2").Text(), "|");
  EXPECT_EQ(sheet.Range("N3").Value().IsBool(), true);
  EXPECT_EQ(sheet.Range("P3").Text(), "数字");
}

TEST_F(QueryExecutorsTest, RulesOfAGroupedKeyAndTheHeaderWithoutRows) {
  DefineKey(1, "乙", "乙A", {{"主键", "编号"}}, true);
  BaseSql("INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址) VALUES (1, 't', '乙', '编号', '$B$2'), "
          "(2, 't', '乙A', '编号', '$B$3'), (3, 't', '丙', '编号', '$B$4')");
  qor::State().CurrentKey = "乙A";
  xl::Worksheet& sheet = ShowSheet("录入规则设置");
  sheet.Range("A5").SetValue(vb::Variant("old"));
  RunQuery("");
  EXPECT_EQ(DataRows(sheet, 3), (std::vector<std::string>{"1|t|乙"}));
  EXPECT_EQ(sheet.Range("C1").Text(), "主键");

  RunQuery("choose Combo1(0) 项目名称; set Text1(0) 无");
  EXPECT_EQ(sheet.Range("A1").Text(), "序号");
  EXPECT_EQ(Fill(sheet, "G1"), kHeaderFill);
  EXPECT_EQ(sheet.Range("A2").Text(), "");
}

TEST_F(QueryExecutorsTest, BaseDataKeepsTheStoredOrder) {
  DefineKey(5, "多列基础数据", "物料", {{"主键", "编码"}, {"文本", "名称"}});
  BaseSql("CREATE TABLE 物料 (序号 INTEGER, 编码 VARCHAR(50), 名称 VARCHAR(50))");
  BaseSql("INSERT INTO 物料 VALUES (3, 'C', '丙'), (1, 'A', NULL), (2, 'B', '乙')");
  xl::Worksheet& sheet = ShowSheet("物料");
  sheet.Range("A1").SetValue(vb::Variant("表头"));
  RunQuery("");
  EXPECT_EQ(DataRows(sheet, 3), (std::vector<std::string>{"3|C|丙", "1|A|", "2|B|乙"}));
  EXPECT_EQ(sheet.Range("A1").Text(), "表头");  // row 1 stays
}

// A result with more rows than a sheet holds below its header leaves the sheet as it was and says
// how many records matched and how many rows a sheet holds; one row fewer fills it to its last row.
TEST_F(QueryExecutorsTest, AResultLargerThanASheetKeepsTheSheetAndSaysHowManyMatched) {
  const std::string rows = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 1048576) ";
  const std::pair<const char*, std::string> cases[] = {
      {"目录清单", rows + "INSERT INTO 目录清单 (序号, 分组, 主键) SELECT n, '甲', 'k' || n FROM r"},
      {"通讯录", rows + "INSERT INTO 通讯录 (序号, 分组, 收件人) SELECT n, '同事', 'p' || n FROM r"}};
  for (const auto& [table, fill] : cases) {
    SCOPED_TRACE(table);
    BaseSql(fill);
    xl::Worksheet& sheet = ShowSheet(table);
    sheet.Range("A1:C3").SetValue(vb::Variant("old"));
    RunQuery("");
    EXPECT_EQ(Dump(sheet, "A1:C3"), (std::vector<std::string>{"old|old|old", "old|old|old", "old|old|old"}));
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts().back(), "查询到1048576条数据，超过一张工作表可容纳的1048575行，工作表未作更改。\r"
                                     "请缩小查询条件后再查询。");
    EXPECT_TRUE(driver.TimedBoxes().empty());
  }
  // Narrowed to one row fewer: the rows fill the sheet to its last row.
  BaseSql("DELETE FROM 通讯录 WHERE 序号 = 1");
  const std::size_t messages = MessageTexts().size();
  RunQuery("");
  EXPECT_EQ(MessageTexts().size(), messages);
  EXPECT_EQ(SheetNamed("通讯录").Cells(xl::kMaxRows, 3).Text(), "p1048576");
}

class RecordTableQueryTest : public QueryExecutorsTest {
 protected:
  void SetUp() override {
    QueryExecutorsTest::SetUp();
    // Key 甲 without template (its sheet 甲 is kind 7) with a tolerance-formatted 数字 column.
    DefineKey(1, "检验", "甲",
              {{"主键", "编号"}, {"文本", "规格"}, {"数字", "长度", {"0.05", "-0.1", "", "abc"}}, {"整数", "件数"},
               {"日期", "日期"}});
    MakeRecordTable("甲", "甲");
    DataSql("INSERT INTO 甲 VALUES ('A1', 'x', 12.346, 4, '2024-01-05'), ('A2', 'O''Neil', 3, NULL, '2024-02-05'), "
            "('B1', 'y', NULL, 7, NULL)");
  }
};

TEST_F(RecordTableQueryTest, RowsOfTheKeyFormattedByTheirItems) {
  xl::Worksheet& sheet = ShowSheet("甲");
  sheet.Range("A1").SetValue(vb::Variant("编号"));
  RunQuery("");
  ASSERT_EQ(DataRows(sheet, 1).size(), 3u);
  EXPECT_EQ(sheet.Range("A1").Text(), "编号");
  // A 数字 cell holds the stored number and shows it with the item's decimals.
  EXPECT_DOUBLE_EQ(vb::CDbl(sheet.Range("C2").Value()), 12.346);
  EXPECT_EQ(sheet.Range("C2").Text(), "12.35");
  EXPECT_EQ(sheet.Range("C3").Text(), "3.00");
  EXPECT_EQ(sheet.Range("C4").Text(), "");
  EXPECT_EQ(sheet.Range("D3").Text(), "");
  EXPECT_DOUBLE_EQ(vb::CDbl(sheet.Range("D4").Value()), 7);

  // An apostrophe is matched literally.
  RunQuery("choose Combo1(0) 规格; set Text1(0) O'Neil");
  EXPECT_EQ(DataRows(sheet, 2), std::vector<std::string>{"A2|O'Neil"});
  // The date range on the one date item.
  RunQuery("tick Check1; set Text2(1) 2024; set Text2(2) 1; set Text2(3) 1; set Text2(4) 2024; set Text2(5) 1; "
           "set Text2(6) 31");
  EXPECT_EQ(DataRows(sheet, 1), std::vector<std::string>{"A1"});
  EXPECT_TRUE(driver.TimedBoxes().empty());
}

TEST_F(RecordTableQueryTest, TheFormatsOfNumberAndIntegerColumns) {
  const vb::Variant items = qor::ReadItemRows(Base(), "甲");
  EXPECT_EQ(qor::ItemDecimals(items, 2), 2);
  vb::Array a(0, 2, 0, 3);
  a(0, 2) = 3.125;
  a(0, 3) = 7.8;
  a(1, 2) = vb::Variant("");
  a(1, 3) = vb::Variant("");
  a(2, 2) = vb::Variant("12.5");
  a(2, 3) = vb::Variant("x");
  vb::Variant block(std::move(a));
  qor::FormatRecordBlock(block, items);
  const vb::Array& formatted = block.AsArray();
  // 数字: the number itself, a text that reads as one as that number; 整数: the whole part.
  EXPECT_TRUE(formatted(0, 2).IsNumber());
  EXPECT_DOUBLE_EQ(vb::CDbl(formatted(0, 2)), 3.125);
  EXPECT_TRUE(formatted(2, 2).IsNumber());
  EXPECT_DOUBLE_EQ(vb::CDbl(formatted(2, 2)), 12.5);
  EXPECT_EQ(vb::CStr(formatted(0, 3)), "7");
  EXPECT_EQ(vb::CStr(formatted(1, 2)), "");
  EXPECT_EQ(vb::CStr(formatted(1, 3)), "");
  EXPECT_EQ(vb::CStr(formatted(2, 3)), "x");
  EXPECT_EQ(qor::DecimalCount(0.05), 2);
  EXPECT_EQ(qor::DecimalCount(-0.125), 3);
  EXPECT_EQ(qor::DecimalCount(5), 0);
  EXPECT_EQ(qor::DecimalCount(0.10), 1);
}

TEST_F(RecordTableQueryTest, AMissingRecordTableIsReportedWithTheRowsKept) {
  xl::Worksheet& sheet = ShowSheet("甲");
  sheet.Range("A2").SetValue(vb::Variant("old"));
  DataSql("DROP TABLE 甲");
  RunQuery("");
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(LastTimedBox(), "错误，未查询到数据");
  EXPECT_EQ(driver.TimedBoxes().back().milliseconds, 2000);
  EXPECT_EQ(sheet.Range("A2").Text(), "old");
}

TEST_F(RecordTableQueryTest, AnEmptyResultClearsTheRowsWithoutMessage) {
  xl::Worksheet& sheet = ShowSheet("甲");
  sheet.Range("A2").SetValue(vb::Variant("old"));
  RunQuery("choose Combo1(0) 编号; set Text1(0) Z");
  EXPECT_EQ(sheet.Range("A2").Text(), "");
  EXPECT_TRUE(driver.TimedBoxes().empty());
}

TEST_F(QueryExecutorsTest, WithNoDateFieldPickedTheFirstDateItemIsUsed) {
  DefineKey(2, "检验", "丙", {{"主键", "编号"}, {"日期", "到货"}, {"日期", "出货"}});
  MakeRecordTable("丙", "丙");
  DataSql("INSERT INTO 丙 VALUES ('A', '2024-01-10', '2024-05-01'), ('B', '2024-05-01', '2024-01-10')");
  xl::Worksheet& sheet = ShowSheet("丙");
  RunQuery("tick Check1; set Text2(1) 2024; set Text2(2) 1; set Text2(3) 1; set Text2(4) 2024; set Text2(5) 1; "
           "set Text2(6) 31");
  EXPECT_EQ(DataRows(sheet, 1), std::vector<std::string>{"A"});
  RunQuery("tick Check1; choose Combo2 出货; set Text2(1) 2024; set Text2(2) 1; set Text2(3) 1; set Text2(4) 2024; "
           "set Text2(5) 1; set Text2(6) 31");
  EXPECT_EQ(DataRows(sheet, 1), std::vector<std::string>{"B"});
}

class GroupRecordQueryTest : public QueryExecutorsTest {
 protected:
  void SetUp() override {
    QueryExecutorsTest::SetUp();
    // Group 乙: its first key by 序号 (乙B) describes the group's table; 乙A has other types.
    DefineKey(2, "乙", "乙A", {{"主键", "编号"}, {"整数", "件数"}}, true);
    DefineKey(1, "乙", "乙B", {{"主键", "编号"}, {"文本", "规格"}}, true);
    BaseSql("INSERT INTO 录入模板清单 (序号, 模板, 分组, 主键) VALUES (1, '', '乙', '乙B')");
    BaseSql("INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) VALUES (1, '乙.xltx', '乙', '编号', '$A$2:$A$20', '记录0')");
    MakeRecordTable("乙", "乙B");
    DataSql("INSERT INTO 乙 VALUES ('乙B-1', 'x'), ('乙B-2', 'y')");
  }
};

TEST_F(GroupRecordQueryTest, BothSheetsOfAGroupQueryItsTable) {
  xl::Worksheet& direct = ShowSheet("乙");  // kind 4
  RunQuery("choose Combo1(0) 规格; set Text1(0) y");
  EXPECT_EQ(DataRows(direct, 2), std::vector<std::string>{"乙B-2|y"});

  xl::Worksheet& record = ShowSheet("乙记录");  // kind 3, with 乙 open
  RunQuery("");
  EXPECT_EQ(DataRows(record, 2), (std::vector<std::string>{"乙B-1|x", "乙B-2|y"}));
}

TEST_F(GroupRecordQueryTest, AFailureOnTheGroupPathIsReportedToo) {
  xl::Worksheet& sheet = ShowSheet("乙");
  sheet.Range("A2").SetValue(vb::Variant("old"));
  DataSql("DROP TABLE 乙");
  RunQuery("");
  EXPECT_EQ(LastTimedBox(), "错误，未查询到数据");
  EXPECT_EQ(sheet.Range("A2").Text(), "old");
}

// Every query path with its database become unreadable after the dialog loaded: the file is named
// as one that cannot be opened (never a query that found nothing), and the rows the sheet showed
// before are still there.
class UnreadableDatabaseTest : public GroupRecordQueryTest {
 protected:
  void SetUp() override {
    GroupRecordQueryTest::SetUp();
    DefineKey(1, "检验", "甲", {{"主键", "编号"}, {"文本", "规格"}});
    MakeRecordTable("甲", "甲");
    DataSql("INSERT INTO 甲 VALUES ('A1', 'x')");
    DefineKey(5, "多列基础数据", "物料", {{"主键", "编码"}, {"文本", "名称"}});
    BaseSql("CREATE TABLE 物料 (编码 VARCHAR(50), 名称 VARCHAR(50))");
    BaseSql("INSERT INTO 物料 VALUES ('A', '甲')");
    BaseSql("INSERT INTO 通讯录 (分组, 收件人) VALUES ('同事', '张三')");
  }
  // The file overwritten with bytes that are no database while the step runs, then put back.
  template <class Step>
  void WhileUnreadable(const std::string& file, Step step) {
    const std::string kept = ReadFile(file);
    WriteFile(file, std::string(8192, 'x'));
    step();
    WriteFile(file, kept);
  }
  static std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  // A sheet with a header and two old rows, the dialog loaded over it.
  std::unique_ptr<qor::Frm_Query> DialogOver(const std::string& name) {
    xl::Worksheet& sheet = ShowSheet(name);
    for (const char* cell : {"A1", "B1"}) sheet.Range(cell).SetValue(vb::Variant("head"));
    for (const char* cell : {"A2", "B2", "A3", "B3"}) sheet.Range(cell).SetValue(vb::Variant("old"));
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    auto form = std::make_unique<qor::Frm_Query>();
    form->Load();
    return form;
  }
};

TEST_F(UnreadableDatabaseTest, EveryQueryPathReportsAndKeepsTheOldRows) {
  struct Case {
    std::string sheet;
    bool recordDatabase;
  };
  const std::vector<Case> cases = {{"通讯录", false}, {"目录清单", false}, {"录入规则设置", false},
                                   {"物料", false},   {"甲", true},        {"乙", true}};
  for (const Case& c : cases) {
    std::unique_ptr<qor::Frm_Query> form = DialogOver(c.sheet);
    const std::size_t shown = driver.TimedBoxes().size(), asked = driver.MessageBoxes().size();
    const std::string file = c.recordDatabase ? Data() : Base();
    WhileUnreadable(file, [&] { form->Command1.Value = true; });
    form->Unload();
    EXPECT_EQ(driver.TimedBoxes().size(), shown) << c.sheet;
    ASSERT_EQ(driver.MessageBoxes().size(), asked + 1) << c.sheet;
    EXPECT_EQ(driver.MessageBoxes().back().request.prompt, qor::UnreachableDataText(file, false)) << c.sheet;
    EXPECT_EQ(Dump(SheetNamed(c.sheet), "A1:B3"), (std::vector<std::string>{"head|head", "old|old", "old|old"})) << c.sheet;
    EXPECT_FALSE(qor::State().EventsSuspended) << c.sheet;
  }
}

TEST_F(UnreadableDatabaseTest, AValueListThatCannotBeReadIsReportedNotShownEmpty) {
  for (const auto& [sheet, field, record] : std::vector<std::tuple<std::string, std::string, bool>>{
           {"通讯录", "分组", false}, {"甲", "规格", true}}) {
    std::unique_ptr<qor::Frm_Query> form = DialogOver(sheet);
    const std::string& chosen = field;
    WhileUnreadable(record ? Data() : Base(), [&] { form->Combo1[0].ListIndex = form->Combo1[0].FindItem(chosen); });
    EXPECT_EQ(form->List1.ListCount(), 0) << sheet;
    EXPECT_EQ(LastTimedBox(), "错误，未查询到数据") << sheet;
    // Readable again, the same choice lists the field's values without a notice.
    const std::size_t shown = driver.TimedBoxes().size();
    form->Combo1[0].ListIndex = -1;
    form->Combo1[0].ListIndex = form->Combo1[0].FindItem(field);
    EXPECT_EQ(form->List1.ListCount(), 1) << sheet;
    EXPECT_EQ(driver.TimedBoxes().size(), shown) << sheet;
    form->Unload();
  }
}

// Each executor called as the dialog calls it, with host events suspended, on a query that fails
// inside it (a table that is not there, a record table dropped): its failure is told and host events
// are heeded again, whoever called it.
TEST_F(RecordTableQueryTest, EveryExecutorThatFailsLeavesEventsHeeded) {
  const std::string base = Base();
  DataSql("DROP TABLE 甲");
  struct Case {
    const char* name;
    std::function<void(qor::Frm_Query&)> run;
  };
  const Case cases[] = {
      {"personal table", [&](qor::Frm_Query& f) { std::string path = base; f.Frm_mail_query(path); }},
      {"system table", [&](qor::Frm_Query& f) { std::string path = base; f.Frm_base_query(path); }},
      {"rule table", [&](qor::Frm_Query& f) { std::string path = base; f.Frm_rules_query(path); }},
      {"base data", [&](qor::Frm_Query& f) { std::string path = base; f.Frm_manydata_query(path, vb::Variant()); }},
      {"record table", [&](qor::Frm_Query& f) {
         f.QuerySheetKind = qor::KeyDirectRecordSheet;
         std::string sheet = "甲";
         f.Frm_size_name_query(sheet);
       }},
  };
  int sheets = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The executors of the system tables find no table of the sheet's name.
    ShowSheet(c.name == std::string("record table") ? "甲" : "无此表" + std::to_string(++sheets));
    qor::Frm_Query form;
    form.Load();
    form.QuerySheetName = app.ActiveSheet()->Name();
    const std::size_t told = driver.TimedBoxes().size() + driver.MessageBoxes().size();
    qor::State().EventsSuspended = true;
    c.run(form);
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_EQ(driver.TimedBoxes().size() + driver.MessageBoxes().size(), told + 1);
    form.Unload();
  }
}

}  // namespace

// A key's input sheet inserted from its template and pre-filled by its input rules, its record sheet
// headed with the item aliases, and the key selection that opens them or reloads the rule sheets.
#include "addin/records/store/input_sheets.h"

#include <filesystem>

#include "addin/records/store/key_selection.h"
#include "tests/addin/records/template_test_fixture.h"

namespace {

class InputSheetsTest : public qortest::TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    // Key K of group 质检: two multi-row items and one without alias.
    ItemRows({"10001, '质检', 'K', 'a', '', '1.5', '', '', '', '', '', 'A', '', -1, 0, '主键'",
              "10002, '质检', 'K', 'b', '', '2', '', '', '', '', '', '', '', -1, 0, '数字'",
              "10003, '质检', 'K', 'c', '', '3', '', '', '', '', '', NULL, '', 0, 0, '数字'",
              "20001, '车间', 'G1', 'x', '', '', '', '', '', '', '', 'X', '', 0, -1, '主键'"});
    Sql("INSERT INTO 录入模板清单 VALUES (1, 'K.xltx', '质检', 'K', 0, '');"
        "INSERT INTO 字段宽度 VALUES (1, '', 'K记录', '10001', 21);");
    // The template: one sheet with a title and a cell the block rule empties.
    xl::Workbook& book = app.Workbooks().Add();
    book.WorksheetAt(1).Range("A1").SetValue("标题");
    book.WorksheetAt(1).Range("G2").SetValue("x");
    std::filesystem::create_directories(machine.Program() / "录入模板");
    book.SaveAs(machine.Program() / "录入模板" / "K.xltx", xl::xlOpenXMLTemplate);
    book.Close();
    app.Workbooks().Item(1).Activate();
  }
  void Rule(int number, const std::string& item, const std::string& address, const std::string& tag,
            const std::string& key = "K") {
    Sql("INSERT INTO 录入规则设置 VALUES (" + std::to_string(number) + ", 'K.xltx', '" + key + "', '" + item +
        "', '" + address + "', '', '" + tag + "');");
  }
};

TEST_F(InputSheetsTest, ChoosingAKeyOpensItsFilledInputSheetBesideItsRecordSheet) {
  Rule(1, "项目", "$B$2:$B$5", "标题4");
  Rule(2, "序号", "$C$3:$E$3", "标题1");
  Rule(3, "B", "$F$2", "记录2");
  Rule(4, "记录更多", "$G$2", "记录更多");
  app.Workbooks().Add();
  qor::LoadChosenKey("K");

  EXPECT_EQ(qor::State().CurrentGroup, "质检");
  ASSERT_EQ(app.ActiveSheet()->Name(), "K");
  xl::Worksheet& input = *app.ActiveWorksheet();
  EXPECT_EQ(Cell(input, "A1"), "标题");  // from the template
  EXPECT_EQ(Cell(input, "B2") + Cell(input, "B3") + "|" + Cell(input, "B4"), "ab|");
  EXPECT_EQ(Cell(input, "C3") + Cell(input, "D3") + Cell(input, "E3"), "12");
  EXPECT_EQ(Cell(input, "F2"), "2");
  EXPECT_EQ(Cell(input, "G2"), "");

  xl::Worksheet& record = Book().WorksheetNamed("K记录");
  EXPECT_EQ(Cell(record, "A1") + "," + Cell(record, "B1") + "," + Cell(record, "C1"), "A,[2],");
  EXPECT_EQ(record.Range("C1").Interior().Color(), 16777164);
  EXPECT_EQ(record.Columns(1).ColumnWidth(), 21);
  EXPECT_FALSE(qor::State().EventsSuspended);
  EXPECT_TRUE(TimedTexts().empty());

  // Chosen again: both sheets are only selected, the input sheet is not filled again.
  input.Range("F2").SetValue("typed");
  record.Activate();
  qor::LoadChosenKey("K");
  EXPECT_EQ(app.ActiveSheet()->Name(), "K");
  EXPECT_EQ(Cell(input, "F2"), "typed");
  EXPECT_EQ(Book().SheetCount(), 3);
}

TEST_F(InputSheetsTest, AreaChecksStopBeforeTheRecordSheet) {
  struct Case {
    const char* address;
    const char* tag;
    const char* message;
  };
  Sql("UPDATE 项目明细规则 SET 多行 = -1;");
  for (const Case& c :
       {Case{"$B$2:$B$2", "记录9", "K项目明细规则共录入3条数据\r\r录入规则设置中第0条：数据9超项目明细规则数据范围\r\r请重新设置录入规则"},
        Case{"$B$2:$B$3", "标题6",  // every item's 基准值 into two rows
             "K计划录入项目明细规则3条数据\r\r录入区域$B$2:$B$3行数少，共2行\r\r请重新设置录入规则"},
        Case{"$B$2:$C$2", "记录更多",
             "K项目明细规则共录入3条多行数据\r\r录入区域共2列，超项目明细规则数据范围\r\r请重新设置录入规则"}}) {
    SCOPED_TRACE(c.tag);
    Sql("DELETE FROM 录入规则设置;");
    Rule(1, "x", c.address, c.tag);
    app.Workbooks().Add();
    std::string key = "K";
    qor::OpenInputTemplate(key);
    EXPECT_EQ(MessageTexts().back(), c.message);
    EXPECT_EQ(Book().FindSheet("K记录"), nullptr);
    EXPECT_FALSE(qor::State().EventsSuspended);
  }
}

TEST_F(InputSheetsTest, MissingTemplateAndMissingRulesAreTold) {
  std::string key = "K";
  qor::OpenInputTemplate(key);  // no rules
  EXPECT_EQ(TimedTexts().back(), "没有查询到【K】录入规则");
  EXPECT_NE(Book().FindSheet("K"), nullptr);
  EXPECT_EQ(Book().FindSheet("K记录"), nullptr);

  std::filesystem::remove(machine.Program() / "录入模板" / "K.xltx");
  app.Workbooks().Add();
  qor::OpenInputTemplate(key);
  EXPECT_EQ(TimedTexts().back(), "没有查询录入模板中有【K.xltx】文件");
  EXPECT_EQ(Book().SheetCount(), 1);

  // A key entered by group without a template row looks for a file named like the key.
  app.Workbooks().Add();
  std::string grouped = "G1";
  qor::OpenInputTemplate(grouped);
  EXPECT_EQ(grouped, "车间");
  EXPECT_EQ(TimedTexts().back(), "没有查询录入模板中有【G1】文件");

  // A listed name that leaves the template folder (a colleague may store one in the shared list)
  // names no file there, though the file it reaches exists.
  std::filesystem::create_directories(machine.Root() / "outside");
  xl::Workbook& secret = app.Workbooks().Add();
  secret.WorksheetAt(1).Range("A1").SetValue("机密");
  secret.SaveAs(machine.Root() / "outside" / "secret.xltx", xl::xlOpenXMLTemplate);
  secret.Close();
  const std::filesystem::path outside = machine.Root() / "outside" / "secret.xltx";
  for (const std::string& name :
       {std::filesystem::relative(outside, machine.Program() / "录入模板").string(), outside.string()}) {
    SCOPED_TRACE(name);
    Sql("DELETE FROM 录入模板清单; INSERT INTO 录入模板清单 VALUES (1, '" + name + "', '质检', 'K', 0, '');");
    app.Workbooks().Add();
    std::string again = "K";
    qor::OpenInputTemplate(again);
    EXPECT_EQ(TimedTexts().back(), "没有查询录入模板中有【" + name + "】文件");
    EXPECT_EQ(Book().SheetCount(), 1);
  }
}

TEST_F(InputSheetsTest, AKeyWithoutTemplateIsKeptOnItsOwnSheet) {
  Sql("UPDATE 录入模板清单 SET 模板 = NULL;");
  app.Workbooks().Add();
  qor::LoadChosenKey("K");
  EXPECT_EQ(app.ActiveSheet()->Name(), "K");
  EXPECT_EQ(Cell(*app.ActiveWorksheet(), "A1"), "A");
  EXPECT_EQ(Book().FindSheet("K记录"), nullptr);
}

TEST_F(InputSheetsTest, RuleAndDefinitionSheetsAreReloadedWithTheKeysRows) {
  Rule(1, "x", "$A$1", "标题1", "车间");
  Rule(2, "y", "$A$2", "标题1", "G1");
  Sql("INSERT INTO 输出规则设置 VALUES (1, 'G1.xlsx', 'G1', 'X', '$C$3', '', '记录1');");
  xl::Worksheet& inputRules = AddSheet("录入规则设置");
  inputRules.Range("A1").SetValue("序号");
  inputRules.Range("A5:H5").SetValue(vb::Variant("old"));
  qor::LoadChosenKey("G1");  // entered by group: the group's rules
  EXPECT_EQ(Cell(inputRules, "C2") + "|" + Cell(inputRules, "C3") + "|" + Cell(inputRules, "A5"), "车间||");
  EXPECT_EQ(Cell(inputRules, "A1"), "序号");

  xl::Worksheet& outputRules = AddSheet("输出规则设置");
  outputRules.Range("A1").SetValue("序号");
  qor::LoadChosenKey("G1");  // output rules by the key itself
  EXPECT_EQ(Cell(outputRules, "C2") + Cell(outputRules, "E2"), "G1$C$3");
  qor::LoadChosenKey("无此键");
  EXPECT_EQ(Cell(outputRules, "C2"), "");

  xl::Worksheet& items = AddSheet("项目明细规则");
  qor::LoadChosenKey("G1");  // 多行 false shows empty, 按分组 true stays true
  EXPECT_EQ(Cell(items, "C2") + "|" + Cell(items, "N2") + "|" + Cell(items, "O2"), "G1||True");
}

TEST_F(InputSheetsTest, ABaseDataKeyOpensItsTableOnASheetOfItsName) {
  Sql("INSERT INTO 项目明细规则 VALUES (30001, '多列基础数据', '物料', '编码', '', '', '', '', '', '', '', '编码', '', 0, 0, '主键');"
      "CREATE TABLE 物料 (序号 INTEGER, 编码 VARCHAR(50));");
  qor::LoadChosenKey("物料");
  EXPECT_EQ(qor::State().CurrentGroup, "多列基础数据");
  EXPECT_EQ(app.ActiveSheet()->Name(), "物料");
  EXPECT_EQ(Cell(*app.ActiveWorksheet(), "B1"), "编码");
  // A key without item rows goes by the group chosen before.
  Book().WorksheetAt(2).Activate();
  qor::LoadChosenKey("无此键");
  EXPECT_EQ(MessageTexts().back(), "未查询到【无此键】表，请确认");
}

}  // namespace

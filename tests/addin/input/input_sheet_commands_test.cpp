// The input sheet commands with the add-in loaded by qorhost: the live-input tables opened on
// protected sheets with only column A locked, the duplicate-value validation and its lifting.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/input/in_host_fixture.h"
#include "tests/addin/records/item_detail_table_sql.h"

namespace {

// Runs each command as a qorhost script and checks it twice: by the printed lines, filtered by
// prefix and kept in script order, and mostly by the workbook the script saved. SetUp must write
// the book first, since Run opens it from disk; its one value, 甲 in C5, is what the duplicate test
// collides with. Answers and form actions stand in the script before the click that asks for them.
class InputSheetCommandsTest : public qortest::InHostTest {
 protected:
  void SetUp() override {
    InHostTest::SetUp();
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    book.WorksheetAt(1).Range("C5").SetValue(vb::Variant("甲"));
    book.SaveAs(Book());
  }
};

TEST_F(InputSheetCommandsTest, DuplicateValuesAreRefusedInTheBlockAndTheRuleIsSaved) {
  // D7 甲 is refused because C5 already holds it, so COUNTIF gives 2 instead of 1. D7 then takes 乙,
  // which makes the later 乙 in E8 the second refusal. Emptying C5 raises no box. The selection of
  // two areas is turned away before the confirmation, so it needs no answer.
  const std::string seen = Run(
      "select C5:E9\nanswer yes\nclick Button481\nvalidation E9\n"
      "type D7 甲\ntype D7 乙\ntype C5 \"\"\ntype E8 乙\n"
      "select D4\nanswer yes\nclick Button481\nvalidation D4\n"
      "select D4\nanswer no\nclick Button483\nvalidation D4\n"
      "select A1:A2,C1\nclick Button481\n"
      "select G1:G2\nanswer yes\nclick Button483\nvalidation G2\nvalidation H1\n"
      "saveas \"" + Saved().string() + "\"\n",
      {"msgbox", "timedbox", "validation", "\t"});
  EXPECT_EQ(seen,
            "msgbox [提示] 当前选中区域如已包含数据有效性验证，此操作将会删除原有数据验证，是否继续？ -> yes\n"
            "timedbox [提示] 所选区域已限制输入重复数据\n"
            "validation E9 7|1|1|=COUNTIF($C$5:$E$9,E9)=1|1|1|1|提醒：|已有同样的值，不要重复输入！\n"
            "msgbox [提醒：] 已有同样的值，不要重复输入！ -> retry (default)\n"
            "msgbox [提醒：] 已有同样的值，不要重复输入！ -> retry (default)\n"
            "msgbox [提示] 当前选中区域如已包含数据有效性验证，此操作将会删除原有数据验证，是否继续？ -> yes\n"
            "timedbox [提示] 所选区域已限制输入重复数据\n"
            "validation D4 7|1|1|=COUNTIF($D$4,D4)=1|1|1|1|提醒：|已有同样的值，不要重复输入！\n"
            "msgbox [提示] 你确定要清除当前选区的数据验证限制吗? -> no\n"
            "validation D4 7|1|1|=COUNTIF($D$4,D4)=1|1|1|1|提醒：|已有同样的值，不要重复输入！\n"
            "timedbox [提示] 只能对一个选择区域进行限制输入重复值设置\n"
            "msgbox [提示] 你确定要清除当前选区的数据验证限制吗? -> yes\n"
            "validation G2 0|1|1||1|1|1||\n"
            "validation H1 none\n");

  xl::Application app;
  xl::Worksheet& ws = app.Workbooks().Open(Saved()).WorksheetAt(1);
  EXPECT_EQ(ws.Range("D7").Text(), "乙");
  EXPECT_EQ(ws.Range("C5").Text(), "");
  EXPECT_EQ(ws.Range("E8").Text(), "");
  // The counted block is absolute but the criterion follows the cell: E9 tests E9 and D9 tests D9.
  EXPECT_EQ(ws.Range("D9").Validation().Formula1(), "=COUNTIF($C$5:$E$9,D9)=1");
  // Lifting the restriction leaves a rule of type 0 on the cells instead of removing it, which is
  // why G2 above prints a rule and H1, never selected, prints none.
  EXPECT_EQ(ws.Range("G1").Validation().Type(), 0);
}

TEST_F(InputSheetCommandsTest, TableSheetsAreProtectedWithOnlyColumnALocked) {
  {
    // The inner scope closes this application before qorhost opens the same file.
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Open(Book());
    book.WorksheetAt(1).Protect();
    book.Save();
  }
  // The second click on Button466 finds the sheet already open and asks about reloading. Answering
  // no keeps the typed 新值, which a reload would put at risk, so it can be checked in the saved
  // file.
  const std::string seen = Run(
      "select C5\nclick Button481\nclick Button483\n"
      "click Button466\ntype 单列录入基础数据!B2 新值\nanswer no\nclick Button466\n"
      "saveas \"" + Saved().string() + "\"\n",
      {"msgbox", "timedbox"});
  EXPECT_EQ(seen,
            "timedbox [提示] 工作表保护，取消本次操作\n"
            "timedbox [提示] 工作表保护，取消本次操作\n"
            "msgbox [提示] 工作表【单列录入基础数据】已打开，重新加载数据吗？ -> no\n");
  xl::Application app;
  xl::Workbook& book = app.Workbooks().Open(Saved());
  xl::Worksheet& table = dynamic_cast<xl::Worksheet&>(book.SheetNamed("单列录入基础数据"));
  EXPECT_TRUE(table.ProtectContents());
  EXPECT_EQ(table.Protection().passwordHash, 0);
  EXPECT_TRUE(table.Range("A5").Locked());
  EXPECT_FALSE(table.Range("B5").Locked());
  EXPECT_EQ(table.Range("B2").Text(), "新值");
}

TEST_F(InputSheetCommandsTest, MissingTableLeavesTheUsersSheetAlone) {
  Sql("DROP TABLE 单列录入规则设置;");
  const std::string seen = Run("click Button465\nsaveas \"" + Saved().string() + "\"\n", {"msgbox"});
  EXPECT_EQ(seen, "msgbox [打开错误提示] 未查询到【单列录入规则设置】表，请确认 -> ok (default)\n");
  xl::Application app;
  xl::Workbook& book = app.Workbooks().Open(Saved());
  // The user's sheet is the active one when the table is not found, so protection applied
  // regardless would land on it.
  EXPECT_FALSE(dynamic_cast<xl::Worksheet&>(book.SheetNamed("Sheet1")).ProtectContents());
}

TEST_F(InputSheetCommandsTest, MultiColumnRulesAreAppendedToTheProtectedRulesSheet) {
  // Only 编码 gets an item row, yet 名称 can be chosen below, so the field list is not limited to the
  // item rules.
  Sql(std::string(qortest::kCreateItemDetailTable) +
      "INSERT INTO 项目明细规则 VALUES (10001, '多列基础数据', '物料', '编码', '', '', '', '', '', '', '', '编码', '', 0, 0, '');"
      "CREATE TABLE 物料 (编码 VARCHAR(50), 名称 VARCHAR(50));");
  const std::string seen = Run(
      "input Sheet1!B2:D9\nform Frm_many_set choose Combo2 物料; choose List1 名称; click Command1\n"
      "click Button467\nsaveas \"" + Saved().string() + "\"\n",
      {"timedbox", "form Frm_many_set", "msgbox"});
  // The dialog is shown once on opening and again after the row is appended, ready for another
  // area.
  EXPECT_EQ(seen,
            "form Frm_many_set shown\n"
            "timedbox [Morvel工具箱] 仅支持单列录入，将设置在B列区域内录入\n"
            "form Frm_many_set shown\n");
  xl::Application app;
  xl::Workbook& book = app.Workbooks().Open(Saved());
  xl::Worksheet& rules = dynamic_cast<xl::Worksheet&>(book.SheetNamed("多列录入规则设置"));
  std::string row;
  for (long c = 1; c <= 6; ++c) row += rules.Cells(2, c).Text() + "|";
  EXPECT_EQ(row, "1|Sheet1|$B$2:$B$9|名称|物料||");
  EXPECT_TRUE(rules.ProtectContents());
  // Row 3, still empty, keeps the same locking after the append: column A closed, column B open
  // for typing.
  EXPECT_TRUE(rules.Range("A3").Locked());
  EXPECT_FALSE(rules.Range("B3").Locked());
}

// A system database whose item rules were never set up: the rules sheet opens with the guidance
// notice alone, no database failure told.
TEST_F(InputSheetCommandsTest, RulesSheetWithoutItemRulesTellsOnlyWhereToAddThem) {
  // msgbox is among the prefixes so that a database error would appear in the output and fail the
  // comparison.
  const std::string seen = Run("click Button467\nsaveas \"" + Saved().string() + "\"\n",
                               {"timedbox", "form Frm_many_set", "msgbox"});
  EXPECT_EQ(seen,
            "timedbox [Morvel工具箱] 请在【数据→明细规则设置】添加多列基础数据\n"
            "form Frm_many_set shown\n");
  xl::Application app;
  EXPECT_NO_THROW(app.Workbooks().Open(Saved()).SheetNamed("多列录入规则设置"));
}

}  // namespace

// The cell walkers of the validation: which cells of an input sheet's rule areas and 记录更多 blocks
// reach the definition and the tolerance check, and the messages for a missing template.
#include "addin/records/editing/sheet_cell_checks.h"

#include "tests/addin/records/editing/validation_fixture.h"

namespace {

class SheetCellChecksTest : public qortest::ValidationTest {
 protected:
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : driver.TimedBoxes()) out.push_back(b.text);
    return out;
  }
  vb::Variant Rules(const std::string& key) { return qor::QueryTableRows(SystemDb(), "", "录入规则设置", key); }
  static void Fill(xl::Worksheet& sheet, const std::string& column, long first, long last, const std::string& text) {
    for (long r = first; r <= last; ++r) sheet.Range(column + std::to_string(r)).SetValue(vb::Variant(text));
  }
};

TEST_F(SheetCellChecksTest, AGroupInputSheetIsCheckedDownToItsLastFilledKeyRow) {
  // Group G: key GK (主键, 数字 10 ± 0.5) entered by group, template G with the key column B5:B14.
  DefineKey("GK", {"主键", "数字"}, 20001, "G", true);
  Limits(20002, "10", "0.5", "-0.5");
  AddTemplateRow("GK", "模板/G.xltx");
  InputRule(1, "G", "$B$5:$B$14", "记录1");
  InputRule(2, "G", "$C$5:$C$14", "记录2");
  xl::Worksheet& sheet = OpenSheet("G");
  sheet.Activate();
  Fill(sheet, "B", 5, 9, "GK");
  Fill(sheet, "C", 5, 14, "10");
  sheet.Range("C7").SetValue(vb::Variant("12"));   // out of tolerance, in the filled rows
  sheet.Range("C12").SetValue(vb::Variant("12"));  // out of tolerance, below them
  sheet.Range("C11").SetValue(vb::Variant("abc")); // no number, below them

  qor::SheetDataFits() = true;
  qor::CheckInputSheetFields("G", "GK", {}, "0110", 2);
  EXPECT_TRUE(qor::SheetDataFits());
  EXPECT_EQ(CommentOf(sheet, "C11"), "");
  qor::CheckInputSheetTolerance("G", "GK", {}, 2);
  EXPECT_TRUE(Filled(sheet, "C7"));
  EXPECT_FALSE(Filled(sheet, "C6"));
  EXPECT_FALSE(Filled(sheet, "C12"));
  EXPECT_TRUE(driver.TimedBoxes().empty());  // no pop-ups from the pass

  // The fifth row is checked, the sixth is not.
  sheet.Range("C9").SetValue(vb::Variant(""));
  sheet.Range("C10").SetValue(vb::Variant(""));
  qor::CheckInputSheetFields("G", "GK", {}, "0110", 2);
  EXPECT_FALSE(qor::SheetDataFits());
  EXPECT_EQ(CommentOf(sheet, "C9"), "设定类型：数字，实际数据为空");
  EXPECT_EQ(CommentOf(sheet, "C10"), "");
}

TEST_F(SheetCellChecksTest, TheBlockOfMoreRowsHoldsOneRowPerMultiRowItem) {
  DefineKey("M", {"主键", "数字", "数字", "数字", "数字", "数字"}, 30001);
  Sql(SystemDb(), "UPDATE 项目明细规则 SET 多行 = -1 WHERE 序号 BETWEEN 30002 AND 30005");
  for (long number : {30002, 30004, 30005}) Limits(number, "", "/", "/");  // items without limits
  Limits(30003, "10", "0.5", "-0.5");
  InputRule(1, "M", "$D$20:$D$29", "记录更多");
  InputRule(2, "M", "$E$5:$E$6", "记录0");
  InputRule(3, "M", "$F$5:$F$6", "记录");
  xl::Worksheet& sheet = OpenSheet("M");
  sheet.Activate();
  Fill(sheet, "D", 20, 29, "abc");
  Fill(sheet, "E", 5, 6, "abc");
  Fill(sheet, "F", 5, 6, "abc");

  qor::CheckInputSheetFields("M", "M", Rules("M"), "0110", 5);
  for (long r = 20; r <= 23; ++r)
    EXPECT_EQ(CommentOf(sheet, "D" + std::to_string(r)), "设定类型：数字，实际类型：文本，录入数据错误") << r;
  EXPECT_EQ(CommentOf(sheet, "D24"), "");
  EXPECT_EQ(CommentOf(sheet, "E5"), "");  // 记录0 and 记录 name no item
  EXPECT_EQ(CommentOf(sheet, "F5"), "");

  // The tolerance pass: row 21 of the block is the second multi-row item (30003).
  Fill(sheet, "D", 20, 29, "12");
  sheet.Range("D20:D29").Interior().SetPattern(xl::xlPatternNone);  // the marks of the definition pass
  qor::CheckInputSheetTolerance("M", "M", Rules("M"), 5);
  EXPECT_TRUE(Filled(sheet, "D21"));
  EXPECT_FALSE(Filled(sheet, "D20"));
  EXPECT_FALSE(Filled(sheet, "D25"));
  // Off, the validation switch stops the tolerance pass.
  sheet.Range("D21").Interior().SetPattern(xl::xlPatternNone);
  qor::State().ValidationOn = false;
  qor::CheckInputSheetTolerance("M", "M", Rules("M"), 5);
  EXPECT_FALSE(Filled(sheet, "D21"));
}

TEST_F(SheetCellChecksTest, AGroupKeyWithoutTemplateIsToldOncePerPass) {
  DefineKey("GK", {"主键", "数字"}, 20001, "G", true);
  InputRule(1, "G", "$B$5:$B$14", "记录1");
  xl::Worksheet& sheet = OpenSheet("G");
  sheet.Activate();
  qor::SheetDataFits() = true;
  qor::CheckInputSheetFields("G", "GK", Rules("G"), "0110", 2);
  qor::CheckInputSheetTolerance("G", "GK", Rules("G"), 2);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"请设置GK对应录入模板", "请设置GK对应录入模板"}));
  EXPECT_TRUE(qor::SheetDataFits());

  // A group record sheet: the message, and no definition pass.
  vb::Array block(1, 1, 1, 2);
  block(1, 1) = vb::Variant("");
  block(1, 2) = vb::Variant("abc");
  qor::CheckRecordSheetFields("G", "GK", vb::Variant(std::move(block)), "0110", 4);
  EXPECT_EQ(Boxes().size(), 3u);
  EXPECT_TRUE(qor::SheetDataFits());
}

TEST_F(SheetCellChecksTest, ARecordSheetIsCheckedColumnByItem) {
  DefineKey("R", {"主键", "数字"}, 40001);
  xl::Worksheet& sheet = OpenSheet("R");
  sheet.Activate();
  vb::Array block(1, 2, 1, 3);
  block(1, 1) = vb::Variant("A");
  block(1, 2) = vb::Variant(1.5);
  block(1, 3) = vb::Variant("beyond the items");
  block(2, 1) = vb::Variant("B");
  block(2, 2) = vb::Variant("x");
  qor::SheetDataFits() = true;
  qor::CheckRecordSheetFields("R", "R", vb::Variant(std::move(block)), "0110", 7);
  EXPECT_FALSE(qor::SheetDataFits());
  EXPECT_EQ(CommentOf(sheet, "B2"), "");
  EXPECT_EQ(CommentOf(sheet, "C2"), "");
  EXPECT_EQ(CommentOf(sheet, "B3"), "设定类型：数字，实际类型：文本，录入数据错误");
}

}  // namespace

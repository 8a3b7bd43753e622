// The toggle 隐藏空行: which rows of an input sheet's record areas are hidden and shown again, in
// group and key mode, the sheets it refuses, and the host left idle however it ends.
#include "addin/records/editing/empty_rows.h"

#include "platform/xl/model/host_error.h"
#include "tests/addin/records/editing/validation_fixture.h"

namespace {

class HideEmptyRowsTest : public qortest::ValidationTest {
 protected:
  // The hidden rows among first … last, as a list of row numbers.
  std::vector<long> HiddenRows(xl::Worksheet& sheet, long first = 1, long last = 45) {
    std::vector<long> rows;
    for (long r = first; r <= last; ++r)
      if (sheet.Cells(r, 1).EntireRow().Hidden()) rows.push_back(r);
    return rows;
  }
  static std::vector<long> Span(long first, long last) {
    std::vector<long> rows;
    for (long r = first; r <= last; ++r) rows.push_back(r);
    return rows;
  }
  void Toggle(bool on) {
    bool pressed = on;
    qor::HideEmptyRows(pressed);
    EXPECT_EQ(pressed, on);
    EXPECT_TRUE(app.ScreenUpdating());
    EXPECT_FALSE(qor::State().EventsSuspended);
  }
  // Group G (key GK entered by group) with its input sheet active beside its record sheet.
  xl::Worksheet& GroupSheet(const std::string& firstRole) {
    AddItem(20001, "G", "GK", "主键", true);
    InputRule(1, "G", "$B$5:$F$20", firstRole);
    InputRule(2, "G", "$H$5:$H$20", "记录2");
    OpenSheet("G记录");
    xl::Worksheet& sheet = OpenSheet("G");
    sheet.Activate();
    return sheet;
  }
  // Key M with three multi-row items, its input sheet active beside its record sheet.
  xl::Worksheet& KeySheet(const std::string& numberedArea) {
    for (long i = 1; i <= 4; ++i) AddItem(30000 + i, "检验", "M", i == 1 ? "主键" : "数字");
    Sql(SystemDb(), "UPDATE 项目明细规则 SET 多行 = -1 WHERE 序号 > 30001");
    AddTemplateRow("M", "模板/M.xltx");
    InputRule(1, "M", numberedArea, "记录1");
    InputRule(2, "M", "$A$20:$A$40", "记录更多");
    OpenSheet("M记录");
    xl::Worksheet& sheet = OpenSheet("M");
    sheet.Activate();
    return sheet;
  }
};

TEST_F(HideEmptyRowsTest, AGroupSheetKeepsItsFilledRunAndTheNextRow) {
  xl::Worksheet& sheet = GroupSheet("记录1");
  for (const char* cell : {"B5", "B6", "B7", "B8"}) sheet.Range(cell).SetValue(vb::Variant("GK"));
  Toggle(true);
  EXPECT_EQ(HiddenRows(sheet), Span(10, 20));  // only the first rule counts in group mode
  Toggle(false);
  EXPECT_TRUE(HiddenRows(sheet).empty());

  // Filled down to the last but one row: nothing to hide. An empty top cell: all but the first row.
  for (long r = 9; r <= 19; ++r) sheet.Cells(r, 2).SetValue(vb::Variant("GK"));
  Toggle(true);
  EXPECT_TRUE(HiddenRows(sheet).empty());
  sheet.Range("B5").SetValue(vb::Variant(""));
  Toggle(true);
  EXPECT_EQ(HiddenRows(sheet), Span(6, 20));
}

TEST_F(HideEmptyRowsTest, AGroupSheetWhoseFirstRuleIsATitleHidesNothing) {
  xl::Worksheet& sheet = GroupSheet("标题1");
  Toggle(true);
  EXPECT_TRUE(HiddenRows(sheet).empty());
}

TEST_F(HideEmptyRowsTest, AKeySheetHidesBelowTheTopRowAndKeepsOneRowPerMultiRowItem) {
  xl::Worksheet& sheet = KeySheet("$C$5:$C$12");
  sheet.Range("C7").SetValue(vb::Variant("filled"));
  Toggle(true);
  std::vector<long> expected = Span(6, 12);
  for (long r : Span(24, 40)) expected.push_back(r);
  EXPECT_EQ(HiddenRows(sheet), expected);
  Toggle(false);
  EXPECT_TRUE(HiddenRows(sheet).empty());
}

TEST_F(HideEmptyRowsTest, NoBlockRowsChangeBelowATwoColumnRange) {
  xl::Worksheet& sheet = KeySheet("$C$5:$D$12");
  Toggle(true);
  EXPECT_EQ(HiddenRows(sheet), Span(6, 12));
}

// On a protected input sheet the host refuses to hide rows: the person is told in the host's words and
// no row changes.
TEST_F(HideEmptyRowsTest, AProtectedSheetIsToldTheHostsRefusal) {
  std::vector<std::string> told;
  app.SetMessageHook([&](const std::string& text) { told.push_back(text); });
  xl::Worksheet& sheet = KeySheet("$C$5:$C$12");
  sheet.Protect();
  Toggle(true);
  EXPECT_TRUE(HiddenRows(sheet).empty());
  EXPECT_EQ(told, std::vector<std::string>{xl::kProtectedCellText});
}

TEST_F(HideEmptyRowsTest, RefusedSheetsAndABadAddress) {
  KeySheet("$C$5:$C$12");
  static_cast<xl::Worksheet*>(book->FindSheet("M记录"))->Activate();
  Toggle(true);
  OpenSheet("杂项").Activate();
  Toggle(true);
  book->AddChartSheet(nullptr, book->Sheets().back().get()).Activate();  // no rows to hide
  Toggle(true);
  ASSERT_EQ(driver.TimedBoxes().size(), 3u);
  EXPECT_EQ(driver.TimedBoxes()[0].text, "本工作表为记录表，不支持操作");
  EXPECT_EQ(driver.TimedBoxes()[1].text, "本工作表不支持操作");
  EXPECT_EQ(driver.TimedBoxes()[2].text, "本工作表不支持操作");
  EXPECT_EQ(driver.TimedBoxes()[2].title, "提示");

  qor::ClassifiedSheetCache() = {};
  Sql(SystemDb(), "UPDATE 录入规则设置 SET 单元格地址 = 'no such place' WHERE 主键 = 'M'");
  xl::Worksheet& sheet = *static_cast<xl::Worksheet*>(book->FindSheet("M"));
  sheet.Activate();
  Toggle(true);
  EXPECT_TRUE(HiddenRows(sheet).empty());
}

}  // namespace

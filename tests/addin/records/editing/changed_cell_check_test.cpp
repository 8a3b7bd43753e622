// The record check of one typed cell: which item a cell of each kind of record sheet stands for, the
// key of a group's row, and the notices when a group's set-up cannot name one.
#include "addin/records/editing/changed_cell_check.h"

#include "common/registry_access.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range_format.h"
#include "tests/addin/records/definitions_fixture.h"

namespace {

constexpr long kNoFill = -1;
constexpr long kAboveDeviation = 255;

class ChangedCellCheckTest : public qortest::DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    CreateItemDetailTable();
    // Key 螺栓 with template: items 1 to 3, items 2 and 3 multi-row; its input rules.
    for (long i = 1; i <= 3; ++i) AddLimitItem(30000 + i, "检验", "螺栓", i >= 2);
    AddTemplateRow("螺栓", "螺栓.xltx");
    AddRule("螺栓", 1, "$B$2", "记录1");
    AddRule("螺栓", 2, "$D$2,$F$2", "记录3");
    AddRule("螺栓", 3, "$A$5:$A$7", "记录更多");
    // Key 垫片 without template: items 1 and 2.
    for (long i = 1; i <= 2; ++i) AddLimitItem(40000 + i, "检验", "垫片");
    AddTemplateRow("垫片", vb::Variant::Null());
    // Group 组A whose key is in column B of its sheets; its keys 轴 (no template) and 套 (template).
    for (long i = 1; i <= 2; ++i) AddLimitItem(60000 + i, "组A", "轴", false, true);
    AddTemplateRow("轴", "");
    for (long i = 1; i <= 2; ++i) AddLimitItem(70000 + i, "组A", "套", false, true);
    AddTemplateRow("套", "套.xltx");
    AddRule("组A", 1, "$B$3:$B$20", "分组");
    AddRule("组A", 2, "$D$3:$D$20", "记录2");
    // Item 2 of every key reads 10 ± 0.5.
    qor::State().ValidationOn = true;
    qor::DeleteSettingsRegistryValue("inputColourcheck");
  }

  void AddLimitItem(long number, const std::string& group, const std::string& key, bool multiRow = false,
                    bool byGroup = false) {
    Sql(SystemDb(),
        "INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 基准值, 上偏差, 上内控, 下内控, 下偏差, 多行, 按分组, 备注) "
        "VALUES (?, ?, ?, ?, '10', '0.5', '0.3', '-0.3', '-0.5', ?, ?, '数字')",
        {number, group, key, "项目" + std::to_string(number), multiRow ? -1 : 0, byGroup ? -1 : 0});
  }
  void AddRule(const std::string& key, long number, const std::string& address, const std::string& remark) {
    Sql(SystemDb(),
        "INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) VALUES (?, 'x.xltx', ?, '项目', ?, ?)",
        {number, key, address, remark});
  }
  // Opens the named sheets (after the workbook's first), the last one active.
  xl::Worksheet& OpenOnly(std::initializer_list<std::string> names) {
    while (book->SheetCount() > 1) book->RemoveSheet(*book->Sheets().back());
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    xl::Worksheet* last = nullptr;
    for (const std::string& n : names) {
      last = &OpenSheet(n);
      last->Activate();
    }
    return *last;
  }
  // Types the value into the active sheet and runs the check; the fill the cell gets.
  long Type(long row, int column, const std::string& value) {
    xl::Worksheet& sheet = static_cast<xl::Worksheet&>(*app.ActiveSheet());
    sheet.Cells(row, column).SetValue(vb::Variant(value));
    qor::CheckChangedCell(sheet, row, column, value);
    const xl::Range cell = sheet.Cells(row, column);
    return cell.Interior().Pattern() == xl::xlPatternNone ? kNoFill : cell.Interior().Color();
  }
  std::string LastBox() { return driver.TimedBoxes().empty() ? "" : driver.TimedBoxes().back().text; }
};

TEST_F(ChangedCellCheckTest, RecordSheetColumnsStandForTheKeysItems) {
  struct Case {
    std::initializer_list<std::string> open;
    long row;
    int column;
    long fill;
  };
  const Case cases[] = {
      {{"螺栓", "螺栓记录"}, 4, 2, kAboveDeviation},  // record sheet: column 2 is item 2
      {{"螺栓", "螺栓记录"}, 4, 4, kNoFill},          // a column after the last item
      {{"螺栓", "螺栓记录"}, 1, 2, kNoFill},          // the header row of a record sheet
      {{"垫片"}, 3, 2, kAboveDeviation},             // a key's own sheet without template
      {{"垫片"}, 3, 3, kNoFill},
      {{"Sheet9"}, 3, 2, kNoFill},                   // no record sheet
  };
  for (const Case& c : cases) {
    OpenOnly(c.open);
    EXPECT_EQ(Type(c.row, c.column, "12"), c.fill) << *(c.open.end() - 1) << " R" << c.row << "C" << c.column;
  }
}

TEST_F(ChangedCellCheckTest, InputSheetCellsStandForTheItemOfTheirRule) {
  struct Case {
    long row;
    int column;
    long fill;
  };
  const Case cases[] = {
      {2, 2, kAboveDeviation},  // 记录1 at B2 (item 1); row 1 of an input sheet would count as well
      {2, 6, kAboveDeviation},  // the second area of 记录3
      {5, 1, kAboveDeviation},  // first row of the 记录更多 block: first multi-row item (2)
      {6, 1, kAboveDeviation},  // second row: item 3
      {7, 1, kNoFill},          // third row: the key has only two multi-row items
      {9, 9, kNoFill},          // in no rule's area
  };
  for (const Case& c : cases) {
    OpenOnly({"螺栓记录", "螺栓"});
    EXPECT_EQ(Type(c.row, c.column, "12"), c.fill) << "R" << c.row << "C" << c.column;
  }
  OpenOnly({"螺栓记录", "螺栓"});
  EXPECT_EQ(Type(2, 2, "10.1"), kNoFill);  // in range
}

TEST_F(ChangedCellCheckTest, GroupSheetsTakeTheKeyOfTheChangedRow) {
  // The group's record sheet: the key 轴 (no template) in B5 decides; column c is item c of 轴.
  xl::Worksheet& records = OpenOnly({"组A", "组A记录"});
  records.Cells(1, 2).SetValue(vb::Variant("零件"));
  records.Cells(5, 2).SetValue(vb::Variant("轴"));
  EXPECT_EQ(Type(5, 1, "12"), kAboveDeviation);
  EXPECT_EQ(Type(5, 3, "12"), kNoFill);  // a column after 轴's two items
  // Row 7 without key: the notice names the row and the header of the group column.
  EXPECT_EQ(Type(7, 1, "12"), kNoFill);
  EXPECT_EQ(LastBox(), "请设置第7行，【零件】列的值");
  EXPECT_EQ(driver.TimedBoxes().back().title, "提示");

  // The group's input sheet beside its record sheet: rows outside the group area are not checked;
  // an empty key cell of a multi-row area names the column by its letter.
  xl::Worksheet& input = OpenOnly({"组A记录", "组A"});
  ASSERT_EQ(qor::GetSheetKind(SystemDb(), "组A"), qor::GroupInputSheet);
  const std::size_t boxes = driver.TimedBoxes().size();
  EXPECT_EQ(Type(2, 4, "12"), kNoFill);
  EXPECT_EQ(driver.TimedBoxes().size(), boxes);
  EXPECT_EQ(Type(20, 4, "12"), kNoFill);
  EXPECT_EQ(LastBox(), "请设置第20行，【B】列的值");
  // Key 套 has a template: its item comes from the group's input rules (记录2 in column D).
  input.Cells(20, 2).SetValue(vb::Variant("套"));
  EXPECT_EQ(Type(20, 4, "12"), kAboveDeviation);
  EXPECT_EQ(Type(20, 5, "12"), kNoFill);
}

TEST_F(ChangedCellCheckTest, AGroupAreaOfTwoColumnsIsRefusedOnTheRecordSheet) {
  Sql(SystemDb(), "UPDATE 录入规则设置 SET 单元格地址 = '$B$3:$C$20' WHERE 主键 = '组A' AND 序号 = 1");
  OpenOnly({"组A", "组A记录"});
  EXPECT_EQ(Type(5, 1, "12"), kNoFill);
  EXPECT_EQ(LastBox(), "请设置分组【组A】在一列");
  EXPECT_EQ(driver.TimedBoxes().back().title, "录入提示");
}

TEST_F(ChangedCellCheckTest, StoredAlertFlagsDecideThePopUp) {
  OpenOnly({"垫片"});
  EXPECT_EQ(Type(3, 2, "12"), kAboveDeviation);  // no stored flags: "1111", pop-up shown
  const std::size_t boxes = driver.TimedBoxes().size();
  EXPECT_GT(boxes, 0u);
  ASSERT_TRUE(qor::WriteSettingsRegistryValue("inputColourcheck", vb::Variant("0111"), 1));
  EXPECT_EQ(Type(4, 2, "12"), kAboveDeviation);
  EXPECT_EQ(driver.TimedBoxes().size(), boxes);
}

}  // namespace

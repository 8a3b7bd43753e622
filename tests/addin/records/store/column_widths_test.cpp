// Column widths stored per sheet name in 字段宽度 and read back in 序号 order.
#include "addin/records/store/column_widths.h"

#include "tests/addin/records/template_test_fixture.h"

namespace {

using qortest::TemplateTest;
using ColumnWidthsTest = TemplateTest;

// Both saves run on the same sheet, with only the workbook renamed in between, so the second save
// has to replace the rows of the first rather than add to them.
TEST_F(ColumnWidthsTest, ListSheetStoresOneRowPerTableFieldAndTheLastWorkbookWins) {
  xl::Worksheet& list = AddSheet("录入模板清单");
  list.Columns(1).SetColumnWidth(5);
  list.Columns(2).SetColumnWidth(30.5);
  qor::SaveColumnWidths();
  Book().SetName("B.xlsx");
  list.Columns(2).SetColumnWidth(12);
  qor::SaveColumnWidths();

  // Six rows, not twelve, and none under the first workbook name. Column 1 still has its 5 from
  // before the rename, column 2 has 12 instead of 30.5, and columns 3 to 6, whose widths were
  // never set, read 8.38.
  EXPECT_EQ(Rows("SELECT 序号, 工作薄名称, 列标题, 列宽 FROM 字段宽度"),
            (std::vector<std::string>{"1|B.xlsx|序号|5", "2|B.xlsx|模板|12", "3|B.xlsx|分组|8.38",
                                      "4|B.xlsx|主键|8.38", "5|B.xlsx|按分组|8.38", "6|B.xlsx|备注|8.38"}));
  EXPECT_EQ(TimedTexts().back(), "【录入模板清单】列宽设定完成");

  // Read back in 序号 order whatever order the rows were written in, and applied by row order.
  Sql("DELETE FROM 字段宽度; INSERT INTO 字段宽度 VALUES (2, '', 'X', 'b', 20);"
      "INSERT INTO 字段宽度 VALUES (1, '', 'X', 'a', 10);");
  const vb::Variant widths = qor::GetSavedColumnWidths("", "X");
  ASSERT_TRUE(widths.IsArray());
  // The array is indexed by field and then by row, both from 0. Field 4 is 列宽, and row 0 is the
  // row with 序号 1 although it was inserted second.
  EXPECT_EQ(vb::CStr(widths.AsArray()(4, 0)), "10");
  EXPECT_EQ(vb::CStr(widths.AsArray()(4, 1)), "20");
  xl::Worksheet& x = AddSheet("X");
  qor::ApplySavedColumnWidths(x, widths);
  EXPECT_EQ(x.Columns(1).ColumnWidth(), 10);
  EXPECT_EQ(x.Columns(2).ColumnWidth(), 20);
  // A sheet with no stored rows yields an Empty variant, not an array without rows, so callers
  // test for that before indexing.
  EXPECT_TRUE(qor::GetSavedColumnWidths("", "Y").IsEmpty());
}

TEST_F(ColumnWidthsTest, LinkedListRuleSheetIsReadByWorkbookToo) {
  Sql("INSERT INTO 字段宽度 VALUES (1, 'A.xlsx', '多级联动规则设置', '序号', 7);");
  EXPECT_TRUE(qor::GetSavedColumnWidths("A.xlsx", "多级联动规则设置").IsArray());
  // The row stored under A.xlsx must not be found through an empty workbook name.
  EXPECT_TRUE(qor::GetSavedColumnWidths("", "多级联动规则设置").IsEmpty());
}

TEST_F(ColumnWidthsTest, RecordSheetStoresOneRowPerItemTitledByItemNumber) {
  // Item 10002 is inserted first, so the expected rows show that columns are matched to items by
  // ascending number: column 2, 15 wide, belongs to 10002.
  ItemRows({"10002, '质检', 'K', 'b', '', '', '', '', '', '', '', 'B', '', 0, 0, '数字'",
            "10001, '质检', 'K', 'a', '', '', '', '', '', '', '', 'A', '', 0, 0, '主键'"});
  AddSheet("K");
  xl::Worksheet& record = AddSheet("K记录");
  record.Columns(2).SetColumnWidth(15);
  record.Columns(3).SetColumnWidth(99);  // beyond the items: not stored
  qor::SaveColumnWidths();
  EXPECT_EQ(Rows("SELECT 序号, 工作表名称, 列标题, 列宽 FROM 字段宽度 ORDER BY 序号"),
            (std::vector<std::string>{"1|K记录|10001|8.38", "2|K记录|10002|15"}));
}

TEST_F(ColumnWidthsTest, GroupRecordSheetIsTitledByTheGroupsLowestNumberedKey) {
  // Key P has the group's lowest 序号 but was entered last: its single item row titles the set.
  ItemRows({"20001, '组', 'Q', 'a', '', '', '', '', '', '', '', 'A', '', 0, -1, '主键'",
            "20002, '组', 'Q', 'b', '', '', '', '', '', '', '', 'B', '', 0, -1, ''",
            "10001, '组', 'P', 'a', '', '', '', '', '', '', '', 'A', '', 0, -1, '主键'"});
  Sql("INSERT INTO 录入规则设置 VALUES (1, '组.xltx', '组', '主键', '$B$2', '', '标题1');");
  AddSheet("组");
  AddSheet("组记录");
  qor::SaveColumnWidths();
  // Titling by key Q would give two rows, 20001 and 20002.
  EXPECT_EQ(Rows("SELECT 序号, 工作表名称, 列标题 FROM 字段宽度 ORDER BY 序号"),
            (std::vector<std::string>{"1|组记录|10001"}));
}

TEST_F(ColumnWidthsTest, SheetsThatTakeNoWidthsAreRefusedAndNothingIsDeleted) {
  ItemRows({"10001, '质检', 'K', 'a', '', '', '', '', '', '', '', 'A', '', 0, 0, '主键'",
            "20001, '组', 'P', 'a', '', '', '', '', '', '', '', 'A', '', 0, -1, '主键'"});
  // The stored width 9 is the marker that must survive the refusals below.
  Sql("INSERT INTO 录入模板清单 VALUES (1, 'K.xltx', '质检', 'K', 0, '');"
      "INSERT INTO 录入规则设置 VALUES (1, 'K.xltx', 'K', '主键', '$B$2', '', '标题3');"
      "INSERT INTO 字段宽度 VALUES (1, '', 'K', '10001', 9);");
  AddSheet("K记录");
  AddSheet("K");
  AddSheet("P");
  struct Case {
    const char* sheet;
    const char* notice;
  };
  for (const Case& c : {Case{"K", "当前工作表或模板不支持设置字段宽度"},       // the key's input sheet
                        Case{"Sheet1", "当前工作表或模板不支持设置字段宽度"},  // an ordinary sheet
                        Case{"P", "当前工作表不支持设置字段宽度"}}) {           // kept by its group
    SCOPED_TRACE(c.sheet);
    // The save takes no sheet argument and works on the active one, so each case is activated
    // first.
    Book().SheetNamed(c.sheet).Activate();
    qor::SaveColumnWidths();
    EXPECT_EQ(TimedTexts().back(), c.notice);
  }
  EXPECT_EQ(Rows("SELECT 列宽 FROM 字段宽度"), (std::vector<std::string>{"9"}));

  // P is still active here, yet the missing table is reported in a message box instead of P's
  // timed notice.
  Sql("DROP TABLE 字段宽度;");
  qor::SaveColumnWidths();
  EXPECT_EQ(MessageTexts().back(), "请不用自行修改程序");
}

}  // namespace

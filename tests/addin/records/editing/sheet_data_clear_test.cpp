// 清除数据: a record sheet without template emptied over its item columns, the refusals, and a
// template that cannot be found leaving the input sheet as it was.
#include "addin/records/editing/sheet_data_clear.h"

#include "tests/addin/records/editing/record_edit_fixture.h"

namespace {

// Gives the key 垫片 two items, so the item columns of its record sheet are A and B.
class SheetDataClearTest : public qortest::RecordEditTest {
 protected:
  void SetUp() override {
    RecordEditTest::SetUp();
    CreateItemDetailTable();
    AddItem(40001, "检验", "垫片", "主键");
    AddItem(40002, "检验", "垫片", "文本");
  }
};

TEST_F(SheetDataClearTest, ARecordSheetWithoutTemplateIsEmptiedOverItsItemColumns) {
  // Without a template the sheet named after the key holds the records itself, and the clear works
  // on it directly.
  AddTemplateRow("垫片", vb::Variant::Null());
  xl::Worksheet& sheet = Sheet("垫片", {{"编号", "名称", "备注"}, {"a", "名", "留"}, {"b", "名", "留"}});
  sheet.Range("A2").Font().SetBold(true);
  qor::ClearSheetData();
  EXPECT_EQ(vb::CStr(sheet.Range("A1").Value()), "编号");
  EXPECT_EQ(Column(sheet, 1, 3), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Column(sheet, 2, 3), (std::vector<std::string>{"", ""}));
  // Column C lies beyond the two items, so its cells stay. The header row stays too, while the
  // bold type of A2 goes with its value.
  EXPECT_EQ(Column(sheet, 3, 3), (std::vector<std::string>{"留", "留"}));
  EXPECT_FALSE(sheet.Range("A2").Font().Bold());
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(SheetDataClearTest, ATemplateNameLeavingTheTemplateFolderCountsAsMissing) {
  for (const std::string file : {"../x.xltx", "gone.xltx"}) {
    // The row of the round before must go, or the key would have two template rows.
    Sql(SystemDb(), "DELETE FROM 录入模板清单");
    AddTemplateRow("垫片", file);
    AddInputRule("垫片");
    OpenSheet("垫片记录");
    xl::Worksheet& sheet = Sheet("垫片", {{"编号"}, {"a"}});
    // The sheet's kind is cached and both rounds use the same sheet names, so the cache is reset
    // to have the sheet classified anew.
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    qor::ClearSheetData();
    EXPECT_EQ(LastNotice(), "没有查询录入模板中有【" + file + "】文件");
    EXPECT_EQ(driver.TimedBoxes().back().style, 32);
    // The template is looked for before anything is emptied, so a failed search costs no data.
    EXPECT_EQ(vb::CStr(sheet.Range("A2").Value()), "a");
    EXPECT_TRUE(app.ScreenUpdating());
    CloseSheet("垫片");
    CloseSheet("垫片记录");
  }
}

TEST_F(SheetDataClearTest, ARecordSheetWhoseTemplateRowNamesNoTemplateIsToldSoAndKeepsItsRows) {
  // The key's two sheets open, its record sheet active: the clear would copy the input sheet anew.
  AddTemplateRow("垫片", vb::Variant::Null());
  xl::Worksheet& sheet = Sheet("垫片", {{"编号"}, {"a"}});
  xl::Worksheet& records = Sheet("垫片记录", {{"编号"}, {"b"}});
  records.Activate();
  qor::ClearSheetData();
  // There is no file name to report here, so the message names the key instead.
  EXPECT_EQ(LastNotice(), "没有查询录入模板中有【垫片】文件");
  EXPECT_EQ(vb::CStr(sheet.Range("A2").Value()), "a");
  EXPECT_EQ(vb::CStr(records.Range("A2").Value()), "b");
  EXPECT_TRUE(app.ScreenUpdating());
  EXPECT_FALSE(qor::State().EventsSuspended);
}

TEST_F(SheetDataClearTest, SheetsThatAreNoRecordSheetsAreRefused) {
  // This sheet bears the name of a definition table, not of a key or its records.
  Sheet("项目明细规则", {{"序号"}});
  qor::ClearSheetData();
  EXPECT_EQ(LastNotice(), "本工作表不支持操作");
}

}  // namespace

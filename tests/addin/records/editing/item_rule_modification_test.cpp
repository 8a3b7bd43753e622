// 修改 on 项目明细规则: item rows matched on 序号 and 主键, 分组 and 主键 never written, the flags, the
// data type only while no record table fixes it, and a key's first item row bringing its list rows
// in step, all in one change.
#include "addin/records/editing/record_modification.h"
#include "tests/addin/records/editing/record_edit_fixture.h"

namespace {

using V = vb::Variant;

class ItemRuleModificationTest : public qortest::RecordEditTest {
 protected:
  void SetUp() override {
    RecordEditTest::SetUp();
    CreateItemDetailTable();
    // Key 垫片 without template and without open sheets (its sheets are not shown).
    AddItem(40001, "检验", "垫片", "主键");
    AddItem(40002, "检验", "垫片", "文本");
    AddTemplateRow("垫片", V::Null());
    Sql(SystemDb(), "UPDATE 录入模板清单 SET 序号 = 4, 按分组 = 0, 备注 = '旧'");
    for (const char* list : {"目录清单", "输出模板清单"})
      Sql(SystemDb(), std::string("INSERT INTO ") + list + " (序号, 分组, 主键, 按分组, 备注) VALUES (4, '检验', '垫片', 0, '旧')");
  }
  void Modify() {
    std::int16_t code = 4;
    std::string name = book->ActiveSheet()->Name();
    qor::ModifyRecords(code, name);
  }
  long Col(std::string_view name) {
    for (std::size_t i = 0; i < qor::kItemDetailColumns.size(); ++i)
      if (qor::kItemDetailColumns[i] == name) return static_cast<long>(i) + 1;
    return 0;
  }
  std::vector<std::string> Rules() {
    return RowsOf(SystemDb(), "SELECT 分组, 项目, 多行, 按分组, 备注 FROM 项目明细规则 ORDER BY 序号");
  }
  std::vector<std::string> Lists() {
    std::vector<std::string> out;
    for (const char* list : {"目录清单", "录入模板清单", "输出模板清单"})
      for (const std::string& r : RowsOf(SystemDb(), std::string("SELECT 按分组, 备注 FROM ") + list)) out.push_back(r);
    return out;
  }
};

TEST_F(ItemRuleModificationTest, FieldsAreWrittenByPositionAndTheFirstItemRowUpdatesTheListRows) {
  xl::Worksheet& sheet = ItemRuleSheet();
  sheet.Cells(2, Col("分组")).SetValue("别组");
  sheet.Cells(2, Col("项目")).SetValue("编号");
  sheet.Cells(2, Col("多行")).SetValue("true");
  sheet.Cells(2, Col("按分组")).SetValue(V(true));
  sheet.Cells(2, Col("备注")).SetValue("说明");
  sheet.Cells(3, Col("项目")).SetValue(V());
  sheet.Cells(3, Col("多行")).SetValue("TRUE");
  sheet.Cells(3, Col("按分组")).SetValue("x");
  Select(sheet, "A2:S3");
  Modify();
  EXPECT_EQ(LastNotice(), "数据修改完成");
  EXPECT_EQ(Rules(), (std::vector<std::string>{"检验|编号|True|True|说明", "检验||True|False|文本"}));
  EXPECT_EQ(Lists(), (std::vector<std::string>{"True|说明", "True|说明", "True|说明"}));
  EXPECT_TRUE(sheet.ProtectContents());
  EXPECT_TRUE(sheet.Range("A2").Locked());
  EXPECT_FALSE(qor::State().EventsSuspended);

  // A data type in 备注 is no remark of the key: the list rows keep theirs.
  sheet.Cells(2, Col("备注")).SetValue("主键");
  sheet.Cells(2, Col("按分组")).SetValue(V());
  Modify();
  EXPECT_EQ(Lists(), (std::vector<std::string>{"False|说明", "False|说明", "False|说明"}));
}

TEST_F(ItemRuleModificationTest, TheTypeIsKeptOnceTheRecordTableExistsAndForBaseDataKeys) {
  Sql(RecordDb(), "CREATE TABLE 垫片 (主键0 VARCHAR(100), 文本1 VARCHAR(100))");
  AddItem(10001, "多列基础数据", "物料", "主键");
  AddItem(10002, "多列基础数据", "物料", "文本");
  Sql(SystemDb(), "CREATE TABLE 物料 (编号 VARCHAR(50), 名称 VARCHAR(50))");
  for (const std::string key : {"垫片", "物料"}) {
    // The key's second item row alone on the sheet.
    xl::Worksheet& sheet = ItemRuleSheet();
    while (vb::CStr(sheet.Cells(2, 3).Value()) != key) sheet.Rows("2:2").Delete();
    sheet.Rows("2:2").Delete();
    sheet.Cells(2, Col("项目")).SetValue("改");
    sheet.Cells(2, Col("备注")).SetValue("日期");
    Select(sheet, "A2:S2");
    qor::ClassifiedSheetCache() = qor::ClassifiedSheet{};
    Modify();
    EXPECT_EQ(LastNotice(), "数据修改完成") << key;
    EXPECT_EQ(RowsOf(SystemDb(), "SELECT 项目, 备注 FROM 项目明细规则 WHERE 主键 = '" + key + "' ORDER BY 序号").back(),
              "改|文本") << key;
    CloseSheet("项目明细规则");
  }
}

TEST_F(ItemRuleModificationTest, FailuresAndRefusalsWriteNothing) {
  // An edited 主键 matches no rule; the run ends and the first row stays as it was.
  xl::Worksheet& sheet = ItemRuleSheet();
  sheet.Cells(2, Col("项目")).SetValue("改");
  sheet.Cells(3, Col("主键")).SetValue("x' or '1'='1");
  Select(sheet, "A2:S3");
  Modify();
  EXPECT_EQ(LastNotice(), "操作未完成，请先查询，再修改数据");
  EXPECT_EQ(Rules().front(), "检验|项目40001|False|False|主键");

  // A list table that cannot be read: the message box, nothing written.
  sheet.Cells(3, Col("主键")).SetValue("垫片");
  Sql(SystemDb(), "DROP TABLE 输出模板清单");
  Modify();
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().request.prompt, "请不要更改系统设置");
  EXPECT_EQ(Rules().front(), "检验|项目40001|False|False|主键");
  EXPECT_FALSE(qor::State().EventsSuspended);

  // A first row whose key has no kind.
  sheet.Cells(2, 3).SetValue("未知");
  Modify();
  EXPECT_EQ(LastNotice(), "未查询到【未知】表");
}

}  // namespace

// The host's events with the add-in loaded by qorhost: a typed value checked against its item's
// tolerances only while the validation switch is on, and saved column widths restored when a
// workbook opens.
#include <gtest/gtest.h>

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/table_from_field_list.h"
#include "common/data_paths.h"
#include "common/runtime_state.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"

namespace {

class RecordCheckInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    qor::RuntimeState() = {};  // the paths of this test's program folder
    AddinInHostFixture::SetUp();
    system = qor::GetLocalSystemDatabasePath();
    ASSERT_FALSE(system.empty());
  }
  // A workbook file of one sheet of that name.
  std::filesystem::path Workbook(const std::string& file, const std::string& sheetName) {
    return MakeWorkbook(file, [&](xl::Workbook& book) { book.WorksheetAt(1).SetName(sheetName); });
  }

  std::string system;
};

TEST_F(RecordCheckInHostTest, ATypedValueIsMarkedOnlyWhileTheValidationSwitchIsOn) {
  // Key 垫片 without template: its own sheet takes its records, column c for item c (10 ± 0.5).
  qor::FieldList fields;
  for (std::string_view column : qor::kItemDetailColumns) fields.push_back({std::string(column), column == "多行" ? "8" : "100"});
  ASSERT_TRUE(qor::CreateTableFromFieldList(system, fields, "项目明细规则"));
  for (long item = 1; item <= 2; ++item)
    Sql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 基准值, 上偏差, 上内控, 下内控, 下偏差, 多行, 按分组, 备注) "
        "VALUES (?, '检验', '垫片', ?, '10', '0.5', '0.3', '-0.3', '-0.5', 0, 0, '数字')",
        {40000 + item, "项目" + std::to_string(item)});
  const auto book = Workbook("check.xlsx", "垫片");
  const auto saved = m.Root() / "check-out.xlsx";

  auto run = RunScript("open " + book.string() + "\n"
                       "type 垫片!B3 12\n"   // switch off: not checked
                       "click chk55\n"
                       "type 垫片!B4 12\n"   // above the upper deviation
                       "type 垫片!B5 10.1\n" // in range
                       "type 垫片!C6 12\n"   // no third item
                       "saveas " + saved.string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("timedbox [超上偏差提示] 实际值：12，超上偏差"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("timedbox [超上偏差提示]"), run.out.rfind("timedbox [超上偏差提示]")) << run.out;

  xl::Application app;
  xl::Worksheet& sheet = app.Workbooks().Open(saved).WorksheetAt(1);
  auto filled = [&](const char* cell) { return sheet.Range(cell).Interior().Pattern() != xl::xlPatternNone; };
  EXPECT_FALSE(filled("B3"));
  EXPECT_TRUE(filled("B4"));
  EXPECT_EQ(sheet.Range("B4").Interior().Color(), 255);
  EXPECT_FALSE(filled("B5"));
  EXPECT_FALSE(filled("C6"));
}

TEST_F(RecordCheckInHostTest, OpeningAWorkbookRestoresTheSavedWidthsOfItsActiveSheet) {
  // A table 物料 of three columns, and four saved widths for sheets of that name.
  Sql("CREATE TABLE 物料 (序号 INTEGER, 名称 VARCHAR(50), 规格 VARCHAR(50))");
  const double widths[] = {12, 20, 8, 30};
  for (int i = 0; i < 4; ++i)
    Sql("INSERT INTO 字段宽度 (序号, 工作薄名称, 工作表名称, 列标题, 列宽) VALUES (?, 'x.xlsx', '物料', ?, ?)",
        {i + 1, "列" + std::to_string(i + 1), widths[i]});
  const auto withTable = Workbook("materials.xlsx", "物料");
  const auto withoutTable = Workbook("other.xlsx", "规格");
  Sql("INSERT INTO 字段宽度 (序号, 工作薄名称, 工作表名称, 列标题, 列宽) VALUES (1, 'x.xlsx', '规格', '列1', 40)");

  auto run = RunScript("open " + withTable.string() + "\nsaveas " + (m.Root() / "m-out.xlsx").string() +
                       "\nopen " + withoutTable.string() + "\nsaveas " + (m.Root() / "o-out.xlsx").string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err;

  xl::Application app;
  xl::Worksheet& materials = app.Workbooks().Open(m.Root() / "m-out.xlsx").WorksheetAt(1);
  const double standard = app.Workbooks().Add().WorksheetAt(1).Columns(4).ColumnWidth();
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(materials.Columns(i + 1).ColumnWidth(), widths[i]) << i;
  EXPECT_DOUBLE_EQ(materials.Columns(4).ColumnWidth(), standard);  // the table has no fourth column
  xl::Worksheet& other = app.Workbooks().Open(m.Root() / "o-out.xlsx").WorksheetAt(1);
  EXPECT_DOUBLE_EQ(other.Columns(1).ColumnWidth(), standard);  // no table of the sheet's name
}

}  // namespace

// Saving record sheets that run past row 65,536 in qorhost, from a workbook file: a key's own sheet
// with records in rows 2 to 65,540 and a group's record sheet whose one record stands in row 65,537.
#include <gtest/gtest.h>

#include <filesystem>

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_creation.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"

namespace {

// Records in rows first to last: key "R<row>" in column A, the row number in column B.
void Records(xl::Worksheet& sheet, long first, long last) {
  vb::Array a(1, last - first + 1, 1, 2);
  for (long r = first; r <= last; ++r) {
    a(r - first + 1, 1) = vb::Variant("R" + std::to_string(r));
    a(r - first + 1, 2) = vb::Variant(r);
  }
  sheet.Range(sheet.Cells(first, 1), sheet.Cells(last, 2)).SetValue(vb::Variant(std::move(a)));
}

class LongSheetsInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    qor::RuntimeState() = {};  // the paths of this test's program folder
    AddinInHostFixture::SetUp();
  }
};

TEST_F(LongSheetsInHostTest, RowsPastRow65536AreSaved) {
  Ini("menuset", "optvalue", "111111111");
  // Key K (编号 主键, 值 数字) typed on its own sheet; group 组G (key P1, entered by group) with input
  // rules, so that 组G记录 is the group's record sheet.
  const std::string system = qor::GetLocalSystemDatabasePath();
  ASSERT_FALSE(system.empty());
  Sql(std::string(qortest::kCreateItemDetailTable) +
      "INSERT INTO 项目明细规则 VALUES (10001, '质检', 'K', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
      "INSERT INTO 项目明细规则 VALUES (10002, '质检', 'K', '值', '', '', '', '', '', '', '', '值', '', 0, 0, '数字');"
      "INSERT INTO 项目明细规则 VALUES (20001, '组G', 'P1', '编号', '', '', '', '', '', '', '', '编号', '', 0, -1, '主键');"
      "INSERT INTO 项目明细规则 VALUES (20002, '组G', 'P1', '值', '', '', '', '', '', '', '', '值', '', 0, -1, '数字');"
      "INSERT INTO 录入规则设置 VALUES (1, '组G.xltx', '组G', '编号', '$A$5', '', '记录1');");
  MakeRecordDatabase();
  const std::string data = qor::GetRecordDatabasePath();
  ASSERT_FALSE(data.empty());
  for (const auto& [key, table] : {std::pair{"K", "K"}, std::pair{"P1", "组G"}}) {
    const auto layout = qor::RecordTableLayoutOf(qor::ReadItemRows(system, key));
    ASSERT_TRUE(qor::CreateTableInTransaction(data, table, layout.columns, layout.primaryKey, false));
  }

  const auto book = MakeWorkbook("long.xlsx", [](xl::Workbook& wb) {
    xl::Worksheet& key = wb.WorksheetAt(1);
    key.SetName("K");
    wb.AddWorksheet().SetName("组G");
    xl::Worksheet& group = wb.AddWorksheet();
    group.SetName("组G记录");
    for (xl::Worksheet* s : {&key, &group}) {
      s->Range("A1").SetValue(vb::Variant("编号"));
      s->Range("B1").SetValue(vb::Variant("值"));
    }
    Records(key, 2, 65540);
    Records(group, 65537, 65537);
  });

  auto run = RunScript("open " + book.string() +
                       "\nsheet K\nclick Button512\n"
                       "sheet 组G记录\nclick Button512\n"
                       "sql Data.db \"SELECT count(*), CAST(sum(数字1) AS INTEGER) FROM K\"\n"
                       "sql Data.db \"SELECT 主键0, CAST(数字1 AS INTEGER) FROM K WHERE 主键0 IN "
                       "('R65536', 'R65537', 'R65540') ORDER BY rowid\"\n"
                       "sql Data.db \"SELECT 主键0, CAST(数字1 AS INTEGER) FROM 组G\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // 2 + 3 + … + 65,540 = 65,540 · 65,541 / 2 − 1.
  EXPECT_NE(run.out.find("65539\t2147778569\nR65536\t65536\nR65537\t65537\nR65540\t65540\nR65537\t65537\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("没有数据需要保存"), std::string::npos) << run.out;
  std::size_t saved = 0;
  for (auto at = run.out.find("数据已保存"); at != std::string::npos; at = run.out.find("数据已保存", at + 1)) ++saved;
  EXPECT_EQ(saved, 2u) << run.out;
}

}  // namespace

// Saving a key's record sheet in qorhost with the alert option on: the saved values are classed by
// the report formatter, and only values beyond their limits become an alert mail in 发件箱.
#include <gtest/gtest.h>

#include <filesystem>

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_creation.h"
#include "platform/xl/model/worksheet.h"
#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"

namespace {
namespace fs = std::filesystem;

using ToleranceAlertsInHostTest = qortest::AddinInHostFixture;

// The item rules are inserted first because the later steps rest on them: the record table's
// columns are derived from them, and the saved lengths are judged by their limits.
TEST_F(ToleranceAlertsInHostTest, SavingARecordSheetQueuesOneMailForTheValueBeyondItsLimits) {
  Ini("menuset", "optvalue", "111111111");
  Ini("dataallset", "checkvalue", "0010000");
  const std::string base = (m.Program() / "QORBase.db").string();
  // The length item has reference 10 with offsets 0.5, 0.3, -0.3 and -0.5, so its outer range is
  // 9.5 to 10.5 and its inner range 9.7 to 10.3.
  Sql(std::string(qortest::kCreateItemDetailTable) +
      "INSERT INTO 项目明细规则 VALUES (10001, '质检', 'K', '编号', '', '', '/', '/', '/', '/', '', '编号', '', 0, 0, '主键');"
      "INSERT INTO 项目明细规则 VALUES (10002, '质检', 'K', '长度', '', '10', '0.5', '0.3', '-0.3', '-0.5', '', '长度', '', 0, 0, '数字');"
      "INSERT INTO 目录清单 VALUES (1, '质检', 'K', 0, '');");
  // The layout is read back from the rules just stored, so this has to follow the inserts; the
  // key's table then has columns that match the sheet's headings.
  const qor::RecordTableLayout layout = qor::RecordTableLayoutOf(qor::ReadItemRows(base, "K"));
  ASSERT_TRUE(qor::CreateTableInTransaction(MakeRecordDatabase().string(), "K", layout.columns, layout.primaryKey, false));
  const fs::path book = MakeWorkbook("records.xlsx", [](xl::Workbook& wb) {
    wb.WorksheetAt(1).SetName("K");
    xl::Worksheet& records = wb.AddWorksheet(nullptr, &wb.WorksheetAt(1));
    records.SetName("K记录");
    const char* rows[][2] = {{"编号", "长度"}, {"A-01", "10.6"}, {"A-02", "10.2"}, {"A-03", "10"}};
    for (long r = 0; r < 4; ++r)
      for (long c = 0; c < 2; ++c) records.Cells(r + 1, c + 1).SetValue(vb::Variant(rows[r][c]));
    // The loop above stores texts only. This replaces the first length with a real number, so the
    // save meets both a numeric and a textual length.
    records.Range("B2").SetValue(10.6);
  });
  // The query runs in the same script after the click, so it sees the mail only if the save has
  // already queued it.
  auto run = RunScript("open " + book.string() +
                       "\nsheet K记录\nclick Button512\n"
                       "sql QORBase.db \"SELECT 内容 FROM 发件箱\"\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // 10.6 is above 10 + 0.5, so A-01 is reported.
  EXPECT_NE(run.out.find("编号：A-01，序号(2)要求：长度，实际：10.6"), std::string::npos) << run.out;
  // 10.2 stays below the inner limit 10.3 and 10 equals the reference, so neither key may appear
  // anywhere in the output.
  EXPECT_EQ(run.out.find("A-02"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("A-03"), std::string::npos) << run.out;
}

}  // namespace

// 删除 in qorhost on a list whose rows a person hid in the saved workbook. With a filter at work it
// takes only the visible rows of the selection, as the spreadsheet program deletes them, and its
// question names how many rows go: the rows the filter hides stay on the sheet and in the table. A
// row hidden by hand, with no filter, goes with the rows around it, as it does in the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/addin/records/item_detail_table_sql.h"
#include "tests/support/addin_in_host.h"

namespace {
namespace fs = std::filesystem;

class FilteredDeletionInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    AddinInHostFixture::SetUp();
    Ini("menuset", "optvalue", "111111111");
  }
  // Hides rows of a sheet of the saved workbook with openpyxl: by a filter over range keeping the
  // values in one of its columns, or by hand when range is empty.
  static int HideRows(const fs::path& book, const std::string& sheet, const std::string& range, const std::string& column,
                      const std::string& values, const std::string& rows) {
    const std::string script = (qortest::SourceFolder() / "tests/addin/records/editing/set_filter.py").string();
    const std::string command = "/usr/bin/python3 '" + script + "' '" + book.string() + "' '" + sheet + "' '" + range +
                                "' '" + column + "' '" + values + "' '" + rows + "'";
    return std::system(command.c_str());
  }
};

TEST_F(FilteredDeletionInHostTest, OnlyTheRowsAFilterShowsAreDeleted) {
  struct Case {
    std::string what, table, open;
    std::string rows;                   // the stored rows, as SQL values
    std::string range, column, values;  // the filter ("" none)
    std::string hidden;                 // the rows hidden
    std::string selection, count;       // what is selected, and the rows the question names
    std::string left;                   // the 序号 stored afterwards
    std::string shown;                  // the sheet's A2:C3 afterwards
  };
  const std::string book = "(1, '组甲', '甲', 'a@example.com'), (2, '组乙', '乙', 'b@example.com'), "
                           "(3, '组丙', '丙', 'c@example.com'), (4, '组乙', '丁', 'd@example.com')";
  const Case cases[] = {
      {"an address book filtered to one group", "通讯录", "click Button211\n", book, "A1:D5", "1", "组乙", "2,4",
       "B3:B5", "2", "1\n3\n", "1\t组甲\t甲\n3\t组丙\t丙\n"},
      {"an outbox filtered to its sent mails", "发件箱", "click Button213\n",
       "(1, 'a@example.com', '', '周报', '正文', '', 'TRUE', '2026-01-05'), (2, 'b@example.com', '', '月报', '正文', '', '', NULL), "
       "(3, 'c@example.com', '', '日报', '正文', '', 'TRUE', '2026-01-06')",
       "A1:H4", "6", "TRUE", "3", "B2:B4", "2", "2\n", "2\tb@example.com\t\n\t\t\n"},
      {"an address book filtered to its first group, down to the range's last row", "通讯录", "click Button211\n",
       book, "A1:D5", "1", "组甲", "3,4,5", "B2:B5", "1", "2\n3\n4\n", "2\t组乙\t乙\n3\t组丙\t丙\n"},
      {"an address book with a row hidden by hand", "通讯录", "click Button211\n", book, "", "", "", "4", "B3:B5", "3",
       "1\n", "1\t组甲\t甲\n\t\t\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sql("DELETE FROM " + c.table + "; INSERT INTO " + c.table + " VALUES " + c.rows);
    const fs::path saved = m.Root() / "list.xlsx";
    const qortest::HostRun queried =
        RunScript("new\n" + c.open + "form Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\nsaveas " +
                  saved.string() + "\n");
    ASSERT_EQ(queried.status, 0) << queried.err;
    ASSERT_EQ(HideRows(saved, c.table, c.range, c.column, c.values, c.hidden), 0);
    const qortest::HostRun run =
        RunScript("open " + saved.string() + "\nsheet " + c.table + "\n" + DeleteAt(c.selection) + "dump A2:C3\n"
                  "sql QORBase.db \"SELECT 序号 FROM " + c.table + " ORDER BY 序号\"\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("将删除选定的【" + c.count + "】行数据，确定删除吗?"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.shown + c.left), std::string::npos) << run.out;
  }
}

// A record sheet of 300 records filtered to every other one: 删除 of the whole list takes the 150
// shown, each from the table and from the sheet, and the sheet then lists, row by row, the records
// the table keeps.
TEST_F(FilteredDeletionInHostTest, TheShownHalfOfARecordSheetGoesRowByRowAsTheTableKeepsIt) {
  constexpr int kRecords = 300;
  Sql(std::string(qortest::kCreateItemDetailTable) +
      "INSERT INTO 项目明细规则 VALUES (10001, '质检', 'K', '编号', '', '', '', '', '', '', '', '编号', '', 0, 0, '主键');"
      "INSERT INTO 项目明细规则 VALUES (10002, '质检', 'K', '宽度', '', '', '', '', '', '', '', '宽', '', 0, 0, '整数');"
      "INSERT INTO 目录清单 VALUES (1, '质检', 'K', 0, '');");
  MakeRecordDatabase();
  // Record n is K-n with 宽 1 when n is odd (the filter shows those) and 2 when it is even.
  // A record sheet of the key without an input template: the sheet named after the key.
  const fs::path saved = MakeWorkbook("records.xlsx", [](xl::Workbook& wb) { wb.WorksheetAt(1).SetName("K"); });
  const qortest::HostRun queried = RunScript(
      "sql Data.db \"CREATE TABLE IF NOT EXISTS K (主键0 VARCHAR(255), 整数1 INTEGER)\"\n"
      "sql Data.db \"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < " + std::to_string(kRecords) +
      ") INSERT INTO K SELECT printf('K-%03d', n), 2 - n % 2 FROM r\"\n"
      "open " + saved.string() + "\nsheet K\nform Frm_Query click Command1; click Command2\nchoose rxddSelectSheet 查询\n"
      "saveas " + saved.string() + "\n");
  ASSERT_EQ(queried.status, 0) << queried.err << queried.out;
  std::string hidden;
  for (int row = 3; row <= kRecords + 1; row += 2) hidden += (hidden.empty() ? "" : ",") + std::to_string(row);
  ASSERT_EQ(HideRows(saved, "K", "A1:B" + std::to_string(kRecords + 1), "1", "1", hidden), 0);
  const qortest::HostRun run = RunScript("open " + saved.string() + "\nsheet K\n" +
                                         DeleteAt("A2:B" + std::to_string(kRecords + 1)) + Mark("sheet") + "dump A2:A" +
                                         std::to_string(kRecords / 2 + 2) + "\n" + Mark("table") +
                                         "sql Data.db \"SELECT 主键0 FROM K ORDER BY rowid\"\n" + Mark("end"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("将删除选定的【" + std::to_string(kRecords / 2) + "】行数据，确定删除吗?"), std::string::npos) << run.out;
  std::string kept;
  for (int n = 2; n <= kRecords; n += 2) kept += "K-" + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n) + "\n";
  EXPECT_EQ(Between(run.out, "table", "end"), kept);
  EXPECT_EQ(Between(run.out, "sheet", "table"), kept + "\n");
}

}  // namespace

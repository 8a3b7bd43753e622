// 数据校验 with the add-in loaded by qorhost: a key's record sheet in a real workbook checked against
// its record table in Data.db, the notice texts as a person reads them, and the marks read back from
// the saved workbook.
#include <gtest/gtest.h>

#include "addin/frame/addin_state.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/record_tables.h"
#include "addin/records/store/table_from_field_list.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/runtime_state.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/forms/constants.h"
#include "platform/forms/script_driver.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/comment.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/addin_in_host.h"

namespace {

// Each test starts from the item rows, settings and record table that SetUp lays down for 垫片,
// sends qorhost one script, and then judges the printed notices in run.out and the workbooks the
// script saved. Those are reopened in an xl::Application of the test's own, so the marks are read
// from the files.
class ValidationInHostTest : public qortest::AddinInHostFixture {
 protected:
  void SetUp() override {
    // Cleared before the base SetUp, so nothing an earlier test left in this shared state, cached
    // paths included, reaches this one, and whatever the base sets there is kept.
    qor::RuntimeState() = {};
    AddinInHostFixture::SetUp();
    system = qor::GetLocalSystemDatabasePath();
    ASSERT_FALSE(system.empty());
    qor::FieldList fields;
    // The names come from the product's own column list, so the INSERT below works only while its
    // column names stay in that list.
    for (std::string_view column : qor::kItemDetailColumns)
      fields.push_back({std::string(column), column == "多行" ? "8" : "100"});
    ASSERT_TRUE(qor::CreateTableFromFieldList(system, fields, "项目明细规则"));
    // Key 垫片: 编号 (主键), 日期 (日期), 厚度 (数字, 10 ± 0.5); its record table in Data.db.
    const char* rows[][6] = {{"编号", "", "/", "/", "主键", ""}, {"日期", "", "/", "/", "日期", ""},
                             {"厚度", "10", "0.5", "-0.5", "数字", ""}};
    long number = 40001;
    // r[2] fills both upper limits and r[3] both lower ones, so the internal limits coincide with
    // the deviations. For 厚度 that gives 10 + 0.5 = 10.5 and 10 - 0.5 = 9.5, with no band between
    // an internal limit and a deviation.
    for (const auto& r : rows)
      Sql("INSERT INTO 项目明细规则 (序号, 分组, 主键, 项目, 基准值, 上偏差, 上内控, 下内控, 下偏差, 多行, 按分组, 备注) "
          "VALUES (?, '检验', '垫片', ?, ?, ?, ?, ?, ?, 0, 0, ?)",
          {number++, r[0], r[1], r[2], r[2], r[3], r[3], r[4]});
    qor::AccessIniFile("write", qor::SettingsFile(), "dataallset", "checkvalue", "100000");
    forms::ScriptDriver driver;
    forms::ScopedUiDriver scope(driver);
    // Queued before GenerateRecordTable runs, so that a question it raises finds its yes waiting.
    driver.QueueAnswer(forms::vbYes);
    qor::GenerateRecordTable("垫片");
    record = qor::GetRecordDatabasePath();
    ASSERT_FALSE(record.empty());
    db::Connection records(qor::ConnectionString(record));
    // This stored row makes the S1 on the test sheet a duplicate key; N2 and N3 are not in the
    // table and pass.
    records.Execute("INSERT INTO 垫片 (主键0) VALUES ('S1')", db::Params{});
  }
  // Row 2 carries two findings, a key already stored and a date text with month 13, while its
  // thickness fits. Row 3 is sound but for the thickness 12, which lies above 10.5 and so concerns
  // the tolerance pass alone.
  std::filesystem::path Workbook() {
    return MakeWorkbook("gaskets.xlsx", [](xl::Workbook& book) {
      xl::Worksheet& sheet = book.WorksheetAt(1);
      sheet.SetName("垫片");
      const char* cells[][3] = {{"编号", "日期", "厚度"}, {"S1", "2024-13-45", "10"}, {"N3", "2024-05-01", "12"}};
      for (long r = 0; r < 3; ++r)
        for (long c = 0; c < 3; ++c) {
          const std::string text = cells[r][c];
          // Only the thickness values become numbers. The r > 0 test keeps the title 厚度 away from
          // std::stod, which would throw on it.
          sheet.Cells(r + 1, c + 1).SetValue(r > 0 && c == 2 ? vb::Variant(std::stod(text)) : vb::Variant(text));
        }
    });
  }

  std::string system, record;
};

TEST_F(ValidationInHostTest, FindingsAreMarkedAndOnceCorrectedTheToleranceFollows) {
  const auto first = m.Root() / "first.xlsx", second = m.Root() / "second.xlsx";
  // One script runs both checks, so the second starts from the sheet the first has marked. The
  // clean A2 and B2 in second.xlsx therefore show that old comments and fills are removed, not
  // merely that no new ones are added.
  auto run = RunScript("open " + Workbook().string() + "\nclick chk55\nclick Button554\nwait 2000\n"
                       "saveas " + first.string() + "\n"
                       "type 垫片!A2 N2\ntype 垫片!B2 2024-05-02\nclick Button554\nwait 2000\n"
                       "saveas " + second.string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string progress = "notice   数据校验中，请稍候……\n";
  const auto firstEnd = run.out.find("notice    部分数据不符合录入要求\n");
  ASSERT_NE(firstEnd, std::string::npos) << run.out;
  EXPECT_NE(run.out.find(progress), std::string::npos) << run.out;
  const auto secondEnd = run.out.find("notice      数据符合录入要求\n");
  ASSERT_NE(secondEnd, std::string::npos) << run.out;
  EXPECT_LT(firstEnd, secondEnd);
  // The search starts at firstEnd because the first check's progress line would otherwise satisfy
  // it; a hit here belongs to the second check.
  EXPECT_NE(run.out.find(progress, firstEnd), std::string::npos) << run.out;

  xl::Application app;
  xl::Worksheet& marked = app.Workbooks().Open(first).WorksheetAt(1);
  // A cell without a comment yields an empty string, so comparing with "" asserts that there is
  // none.
  auto comment = [](xl::Worksheet& s, const char* cell) {
    auto c = s.Range(cell).Comment();
    return c ? c->Text() : std::string();
  };
  auto filled = [](xl::Worksheet& s, const char* cell) { return s.Range(cell).Interior().Pattern() != xl::xlPatternNone; };
  EXPECT_EQ(comment(marked, "A2"), "主键S1已录入，不能重复");
  EXPECT_EQ(comment(marked, "B2"), "设定类型：日期，实际类型：文本，录入数据错误");
  EXPECT_TRUE(filled(marked, "A2"));
  EXPECT_TRUE(filled(marked, "B2"));
  EXPECT_FALSE(filled(marked, "C3"));  // no tolerance pass after a finding

  xl::Worksheet& fits = app.Workbooks().Open(second).WorksheetAt(1);
  EXPECT_EQ(comment(fits, "A2"), "");
  EXPECT_FALSE(filled(fits, "A2"));
  EXPECT_FALSE(filled(fits, "B2"));
  // C3 holds 12, above the limit 10.5, and is filled although this check ended with the fitting
  // notice: a tolerance mark does not count as a finding. C2 holds the base value 10 and stays
  // plain.
  EXPECT_TRUE(filled(fits, "C3"));
  EXPECT_FALSE(filled(fits, "C2"));
}

// A value out of tolerance typed on a protected record sheet: the person's own comment on that cell
// stays, as the protection refuses the alert comment and fill that would replace it.
TEST_F(ValidationInHostTest, AProtectedSheetKeepsTheCommentOfACheckedCell) {
  const auto book = MakeWorkbook("protected.xlsx", [](xl::Workbook& b) {
    xl::Worksheet& sheet = b.WorksheetAt(1);
    sheet.SetName("垫片");
    const char* titles[] = {"编号", "日期", "厚度"};
    for (long c = 0; c < 3; ++c) sheet.Cells(1, c + 1).SetValue(std::string(titles[c]));
    sheet.Range("A2").SetValue(std::string("N1"));
    sheet.Range("B2").SetValue(std::string("2024-05-01"));
    sheet.Range("C2").SetValue(10.0);
    sheet.Range("C2").AddComment("卡尺复测");
    // Unlocking must come before Protect. A protected sheet refuses entries in locked cells, so
    // without this the 12 could not be typed at all; comments and formats stay refused even on
    // unlocked cells.
    sheet.Cells().SetLocked(false);
    sheet.Protect("");
  });
  const auto saved = m.Root() / "saved.xlsx";
  // Button554 is not clicked here, so the typed entry itself has to bring the check about.
  auto run = RunScript("open " + book.string() + "\nclick chk55\ntype 垫片!C2 12\nsaveas " + saved.string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  xl::Application app;
  xl::Worksheet& sheet = app.Workbooks().Open(saved).WorksheetAt(1);
  // Proves that the entry arrived. Had the typing been refused, the comment would have survived
  // for the wrong reason.
  EXPECT_EQ(vb::CStr(sheet.Range("C2").Value()), "12");
  auto comment = sheet.Range("C2").Comment();
  ASSERT_TRUE(comment) << run.out;
  EXPECT_EQ(comment->Text(), "卡尺复测");
}

}  // namespace

namespace {

TEST_F(ValidationInHostTest, TheHideEmptyRowsToggleHidesAndShowsTheRecordArea) {
  // The record group of the ribbon shown; 垫片 gets a template whose rule 记录1 covers C5:C12: its
  // sheet becomes an input sheet.
  qor::AccessIniFile("write", qor::SettingsFile(), "menuset", "optvalue", "111111111");
  Sql("INSERT INTO 录入模板清单 (序号, 模板, 主键) VALUES (1, '垫片.xltx', '垫片')");
  Sql("INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) VALUES (1, '垫片.xltx', '垫片', '编号', '$C$5:$C$12', '记录1')");
  const auto input = MakeWorkbook("input.xlsx", [](xl::Workbook& book) {
    book.WorksheetAt(1).SetName("垫片记录");
    book.AddWorksheet(nullptr, &book.WorksheetAt(1)).SetName("垫片");
  });
  const auto hidden = m.Root() / "hidden.xlsx", shown = m.Root() / "shown.xlsx";

  // The sheet 垫片 is activated first because the button works on the active sheet. The same button
  // is clicked twice, with a save after each click, so one run yields both states.
  auto run = RunScript("open " + input.string() + "\nsheet 垫片\nclick Button511\nsaveas " + hidden.string() +
                       "\nclick Button511\nsaveas " + shown.string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  xl::Application reader;
  auto hiddenRows = [&](const std::filesystem::path& file) {
    xl::Workbook& b = reader.Workbooks().Open(file);
    auto& sheet = static_cast<xl::Worksheet&>(*b.FindSheet("垫片"));
    std::vector<long> rows;
    // The scan runs past C5:C12 on both sides, so a row wrongly hidden above or below the record
    // area would show up too.
    for (long r = 1; r <= 15; ++r)
      if (sheet.Cells(r, 1).EntireRow().Hidden()) rows.push_back(r);
    return rows;
  };
  // Row 5, the first of the area, stays visible although it is as empty as the others; of the
  // eight rows, 6 to 12 are hidden. The empty rows 1 to 4 and 13 to 15 are left alone.
  EXPECT_EQ(hiddenRows(hidden), (std::vector<long>{6, 7, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(hiddenRows(shown).empty());
}

// A title cell is no record cell: 数据校验 of an input sheet passes over the title text under the
// rule 标题2 (item 2 is a date) and finds the sheet fitting, as its one record cell (记录3, 10) fits.
TEST_F(ValidationInHostTest, ATitleCellOfAnInputSheetIsNotCheckedAsARecordCell) {
  Sql("INSERT INTO 录入模板清单 (序号, 模板, 主键) VALUES (1, '垫片.xltx', '垫片')");
  Sql("INSERT INTO 录入规则设置 (序号, 模板, 主键, 项目名称, 单元格地址, 备注) VALUES "
      "(1, '垫片.xltx', '垫片', '日期', '$C$2', '标题2'), (2, '垫片.xltx', '垫片', '厚度', '$C$5', '记录3')");
  const auto input = MakeWorkbook("titled.xlsx", [](xl::Workbook& book) {
    book.WorksheetAt(1).SetName("垫片记录");
    xl::Worksheet& sheet = book.AddWorksheet(nullptr, &book.WorksheetAt(1));
    sheet.SetName("垫片");
    // Text that is no date, under an item of type 日期: checked as a record cell it would be a type
    // finding, as B2 is in the first test, and the fitting notice would not appear.
    sheet.Range("C2").SetValue(vb::Variant("检验报告"));
    sheet.Range("C5").SetValue(vb::Variant(10.0));
  });
  const auto checked = m.Root() / "checked.xlsx";
  auto run = RunScript("open " + input.string() + "\nsheet 垫片\nclick chk55\nclick Button554\nwait 2000\nsaveas " +
                       checked.string() + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("notice      数据符合录入要求\n"), std::string::npos) << run.out;
  xl::Application app;
  // Looked up by name because 垫片 is the second sheet here, behind 垫片记录. The result is dereferenced
  // at once, so the sheet must exist.
  auto& sheet = static_cast<xl::Worksheet&>(*app.Workbooks().Open(checked).FindSheet("垫片"));
  // Comment and fill are the two marks a finding leaves, so both are ruled out.
  EXPECT_FALSE(sheet.Range("C2").Comment());
  EXPECT_EQ(sheet.Range("C2").Interior().Pattern(), xl::xlPatternNone);
}

}  // namespace

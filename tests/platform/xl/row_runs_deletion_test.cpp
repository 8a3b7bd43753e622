// Whole rows of several areas deleted at once (a filtered list's visible rows, say): the sheet and
// the workbook end as they end when each run is deleted from the bottom up, and the work grows with
// the rows of the sheet, not with rows times runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/vb/convert.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/hyperlinks.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/cpu_bounded.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

// Sheet S: values in A:C of rows 1 to 40, one formula on S and one on T pointing into S, row
// heights and hidden rows, a merge, a comment, a validation rule, a hyperlink, an autofilter and a
// named range.
xl::Workbook& MakeBook(xl::Application& app) {
  xl::Workbook& wb = app.Workbooks().Add();
  xl::Worksheet& s = wb.WorksheetAt(1);
  s.SetName("S");
  xl::Worksheet& t = wb.AddWorksheet(nullptr, &s);
  t.SetName("T");
  for (long r = 1; r <= 40; ++r) {
    s.Cells(r, 1).SetValue(vb::Variant(r));
    s.Cells(r, 2).SetValue(vb::Variant("row " + std::to_string(r)));
    if (r % 3 == 0) s.Rows(r).SetRowHeight(20 + r);
    if (r % 4 == 0) s.Rows(r).SetHidden(true);
  }
  s.Range("C25").SetFormula("=A30+A5");
  t.Range("A1").SetFormula("=S!A38+SUM(S!A2:A12)");
  s.Range("D33:E34").Merge();
  s.Range("B36").AddComment("note");
  s.Range("C14:C40").Validation().Add(xl::xlValidateList, xl::xlValidAlertStop, xl::xlBetween, "=$B$1:$B$9");
  s.Hyperlinks().Add(s.Range("B39"), "https://example.com/");
  s.AutoFilterState() = xl::AutoFilterData{xl::Area{1, 1, 40, 3}, {}};
  xl::DefinedName tail;
  tail.name = "tail";
  tail.refersTo = "=S!$A$35:$B$37";
  wb.Names().push_back(tail);
  return wb;
}

class RowRunsDeletionTest : public ::testing::Test {
 protected:
  // The parts of the saved workbook that hold the sheets and the names.
  std::vector<std::string> Saved(xl::Workbook& wb, const std::string& name) {
    const fs::path file = machine.Root() / name;
    wb.SaveCopyAs(file);
    return {xltest::Part(file, "xl/worksheets/sheet1.xml"), xltest::Part(file, "xl/worksheets/sheet2.xml"),
            xltest::Part(file, "xl/workbook.xml")};
  }
  qortest::TempMachine machine;
  xl::Application app;
};

TEST_F(RowRunsDeletionTest, SeveralAreasGoAsEachRunFromTheBottomUp) {
  const std::vector<std::pair<long, long>> runs = {{2, 3}, {7, 7}, {10, 12}, {20, 20}, {33, 33}, {39, 40}};
  xl::Workbook& atOnce = MakeBook(app);
  xl::Worksheet& s = atOnce.WorksheetAt(1);
  s.Range("2:3,7:7,10:12,20:20,33:33,39:40").Delete();
  const std::vector<std::string> together = Saved(atOnce, "together.xlsx");

  xl::Workbook& oneByOne = MakeBook(app);
  for (auto run = runs.rbegin(); run != runs.rend(); ++run)
    oneByOne.WorksheetAt(1).Rows(std::to_string(run->first) + ":" + std::to_string(run->second)).Delete();
  EXPECT_EQ(together, Saved(oneByOne, "apart.xlsx"));

  // Row by row: the rows kept, in order, each with its height and hidden state.
  std::vector<long> kept;
  for (long r = 1; r <= 40; ++r)
    if (std::none_of(runs.begin(), runs.end(), [r](const auto& run) { return r >= run.first && r <= run.second; }))
      kept.push_back(r);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const long row = static_cast<long>(i) + 1, was = kept[i];
    ASSERT_EQ(vb::CStr(s.Cells(row, 1).Value()), std::to_string(was)) << row;
    EXPECT_EQ(s.Rows(row).Hidden(), was % 4 == 0) << row;
    // A hidden row reads as 0 high.
    EXPECT_DOUBLE_EQ(s.Rows(row).RowHeight(), was % 4 == 0 ? 0 : was % 3 == 0 ? 20 + was : s.StandardHeight()) << row;
  }
  EXPECT_EQ(s.Cells(static_cast<long>(kept.size()) + 1, 1).Text(), "");
  EXPECT_EQ(atOnce.WorksheetAt(2).Range("A1").Formula().AsString(), "=S!A30+SUM(S!A2:A6)");
}

// A refusal (an array formula a run would cut) changes nothing, whichever run it stands in.
TEST_F(RowRunsDeletionTest, ARefusedRunLeavesEveryRowAsItWas) {
  xl::Workbook& wb = MakeBook(app);
  xl::Worksheet& s = wb.WorksheetAt(1);
  s.ArrayFormulas().push_back({xl::Area{20, 6, 21, 6}, "", false, {}});
  const std::vector<std::string> before = Saved(wb, "before.xlsx");
  EXPECT_THROW(s.Range("2:3,21:21,30:30").Delete(), xl::HostError);
  EXPECT_EQ(Saved(wb, "after.xlsx"), before);
}

// Every other row of a large list deleted takes about the time one run of as many rows takes.
TEST_F(RowRunsDeletionTest, EveryOtherRowOfALargeListGoesInLinearTime) {
  constexpr long kRows = 100000;
  auto list = [](xl::Application& host) -> xl::Worksheet& {
    xl::Worksheet& s = host.Workbooks().Add().WorksheetAt(1);
    for (long r = 1; r <= kRows; ++r) {
      s.Cells(r, 1).SetValue(vb::Variant(r));
      s.Cells(r, 2).SetValue(vb::Variant("row"));
      if (r % 2 == 1) s.Rows(r).SetHidden(true);
    }
    return s;
  };
  const std::string result = qortest::RunWithinTimesItsPeer(
      [&] {
        xl::Application host;
        list(host).Rows("2:" + std::to_string(kRows / 2 + 1)).Delete();
        return std::string();
      },
      [&] {
        xl::Application host;
        xl::Worksheet& s = list(host);
        std::vector<xl::Area> areas;
        for (long r = 2; r <= kRows; r += 2) areas.push_back(xl::Area{r, 1, r, xl::kMaxColumns});
        xl::Range(s.Self(), std::move(areas)).Delete();
        for (long r = 1; r <= kRows / 2; ++r)
          if (vb::CStr(s.Cells(r, 1).Value()) != std::to_string(2 * r - 1) || !s.Rows(r).Hidden())
            return "row " + std::to_string(r) + " holds " + s.Cells(r, 1).Text();
        return s.Cells(kRows / 2 + 1, 1).Text().empty() ? std::string() : std::string("rows left below");
      });
  EXPECT_EQ(result, "");
}

}  // namespace

// Whole rows of several areas deleted at once (a filtered list's visible rows, say): the sheet and
// the workbook end as they end when each run is deleted from the bottom up, and the work grows with
// the rows of the sheet, not with rows times runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/vb/convert.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/hyperlinks.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/cpu_bounded.h"
#include "tests/support/png_pixels.h"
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


// Sheet S as a person's list beside its own columns: a formula column (each row its own, one reading
// the next row, one summing from the top), names (one of them relative), conditional formats over
// the formula column (one comparing each row with the next) and whole columns, a validation whose
// cell is deleted, comments, a merge, hyperlinks, three tables (one losing all its data rows, one
// its totals row, one cut in several runs), pictures and shapes that move and size, only move, or
// float, one on hidden rows, one of which every row goes, print area, title rows and page breaks;
// sheet T reads S.
xl::Workbook& MakeRichBook(xl::Application& app, const fs::path& png) {
  xl::Workbook& wb = app.Workbooks().Add();
  xl::Worksheet& s = wb.WorksheetAt(1);
  s.SetName("S");
  xl::Worksheet& t = wb.AddWorksheet(nullptr, &s);
  t.SetName("T");
  for (long r = 1; r <= 60; ++r) {
    const std::string n = std::to_string(r), next = std::to_string(r + 1);
    s.Cells(r, 1).SetValue(vb::Variant(r));
    s.Cells(r, 2).SetValue(vb::Variant("row " + n));
    s.Cells(r, 3).SetFormula("=A" + n + "*2");
    s.Cells(r, 4).SetFormula("=SUM($A$1:A" + n + ")");
    s.Cells(r, 5).SetFormula("=A" + next + "-A" + n);
    if (r % 3 == 0) s.Rows(r).SetRowHeight(20 + r);
    if (r % 4 == 0) s.Rows(r).SetHidden(true);
  }
  t.Range("A1").SetFormula("=S!A38+SUM(S!A2:A12)");
  t.Range("A2").SetFormula("=SUM(S!5:9)");
  t.Range("A3").SetFormula("=S!A7+Sales[[#Totals],[Qty]]");
  t.Range("A4").SetFormula("=SUM(Small[Qty])");
  for (auto [name, refersTo] : {std::pair{"tail", "=S!$A$35:$B$37"}, std::pair{"rel", "=S!A2"},
                                std::pair{"whole", "=S!$A$1:$A$60"}}) {
    xl::DefinedName n;
    n.name = name;
    n.refersTo = refersTo;
    wb.Names().push_back(n);
  }
  s.Range("C2:C60").FormatConditions().Add(xl::xlExpression, 0, "=C2>C3");
  s.Range("A1:A60").FormatConditions().Add(xl::xlExpression, 0, "=$A1>10");
  s.Range("F:F").FormatConditions().Add(xl::xlExpression, 0, "=F1>5");
  s.Range("B15:B60").FormatConditions().Add(xl::xlExpression, 0, "=B16+B20>0");  // from a deleted row past another
  s.Range("C14:C40").Validation().Add(xl::xlValidateList, xl::xlValidAlertStop, xl::xlBetween, "=$B$1:$B$9");
  s.Range("D20:D30").Validation().Add(xl::xlValidateCustom, xl::xlValidAlertStop, xl::xlBetween, "=D21>D20");
  // Anchored in a run before the last, reading a row below the last run.
  s.Range("I7:I30").Validation().Add(xl::xlValidateCustom, xl::xlValidAlertStop, xl::xlBetween, "=I58>I7");
  s.Range("J11:J30").FormatConditions().Add(xl::xlExpression, 0, "=J57>0");
  s.Range("B36").AddComment("kept");
  s.Range("B7").AddComment("gone");
  s.Range("D33:E34").Merge();
  s.Hyperlinks().Add(s.Range("B39"), "https://example.com/gone");
  s.Hyperlinks().Add(s.Range("B45"), "https://example.com/kept");
  auto table = [&](const std::string& name, xl::Area range, bool totals) {
    s.Cells(range.row1, 7).SetValue(vb::Variant(std::string("Item")));
    s.Cells(range.row1, 8).SetValue(vb::Variant(std::string("Qty")));
    xl::ListObjectData data;
    data.name = name;
    data.range = range;
    data.totalsRow = totals;
    data.columns = {xl::TableColumnData{1, "Item", ""}, xl::TableColumnData{2, "Qty", ""}};
    s.ListObjectList().push_back(data);
  };
  table("Sales", xl::Area{1, 7, 12, 8}, false);
  table("Small", xl::Area{14, 7, 16, 8}, false);
  table("Tot", xl::Area{24, 7, 28, 8}, true);
  auto picture = [&](double left, long row1, long row2, int placement) {
    xl::Picture& p = xl::AddPicture(s, png.string(), xl::msoFalse, xl::msoTrue, left, xl::RowTopPoints(s, row1) + 2, 40,
                                    xl::RowTopPoints(s, row2) - xl::RowTopPoints(s, row1) - 4);
    p.placement = placement;
  };
  picture(300, 5, 9, xl::xlMoveAndSize);     // rows 5 to 8, cut by run 7
  picture(360, 10, 13, xl::xlMoveAndSize);   // rows 10 to 12: every row goes
  picture(420, 30, 42, xl::xlMove);          // moves, keeps its size
  picture(480, 18, 25, xl::xlFreeFloating);  // stays
  picture(540, 44, 49, xl::xlMoveAndSize);   // over hidden rows 44 and 48
  auto shape = std::make_shared<xl::Shape>();
  shape->name = "box";
  xl::PlaceShape(s, *shape, 600, xl::RowTopPoints(s, 50), 30, xl::RowTopPoints(s, 58) - xl::RowTopPoints(s, 50));
  s.Shapes().push_back(shape);
  s.PageSetup().SetPrintArea("$A$1:$H$50");
  s.PageSetup().SetTitleRows(1, 1);
  s.PageSetup().AddRowBreak(21);
  s.PageSetup().AddRowBreak(34);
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

// A list beside formulas, names, rules, tables and pictures: its runs deleted at once leave the
// workbook as deleting each from the bottom up leaves it.
TEST_F(RowRunsDeletionTest, ManyRunsBesideFormulasRulesTablesAndPicturesGoAsEachRunFromTheBottomUp) {
  const fs::path png = machine.Root() / "dot.png";
  qortest::WriteOneColourPng(png, 8, 8);
  const std::vector<std::pair<long, long>> runs = {{2, 3},   {7, 7},   {10, 12}, {15, 16}, {20, 20},
                                                   {28, 28}, {33, 33}, {39, 40}, {52, 55}};
  std::string areas;
  for (const auto& [first, last] : runs) areas += (areas.empty() ? "" : ",") + std::to_string(first) + ":" + std::to_string(last);
  xl::Workbook& atOnce = MakeRichBook(app, png);
  atOnce.WorksheetAt(1).Range(areas).Delete();
  xl::Workbook& oneByOne = MakeRichBook(app, png);
  for (auto run = runs.rbegin(); run != runs.rend(); ++run)
    oneByOne.WorksheetAt(1).Rows(std::to_string(run->first) + ":" + std::to_string(run->second)).Delete();

  const xl::Worksheet& a = atOnce.WorksheetAt(1);
  const xl::Worksheet& b = oneByOne.WorksheetAt(1);
  EXPECT_EQ(Saved(atOnce, "together.xlsx"), Saved(oneByOne, "apart.xlsx"));
  ASSERT_EQ(a.ListObjectList().size(), 3u);
  EXPECT_EQ(a.ListObjectList(), b.ListObjectList());
  ASSERT_EQ(a.Shapes().size(), b.Shapes().size());
  EXPECT_EQ(a.Shapes().size(), 5u);  // the picture of rows 10 to 12 went with them
  for (std::size_t i = 0; i < a.Shapes().size(); ++i) {
    const xl::Shape &x = *a.Shapes()[i], &y = *b.Shapes()[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_DOUBLE_EQ(x.top, y.top) << x.name;
    EXPECT_DOUBLE_EQ(x.height, y.height) << x.name;
    EXPECT_EQ(x.topLeftRow, y.topLeftRow) << x.name;
  }
  ASSERT_EQ(a.FormatConditionRules().size(), b.FormatConditionRules().size());
  for (std::size_t i = 0; i < a.FormatConditionRules().size(); ++i) {
    EXPECT_EQ(a.FormatConditionRules()[i].formula1, b.FormatConditionRules()[i].formula1) << i;
    EXPECT_EQ(a.FormatConditionRules()[i].anchorRow, b.FormatConditionRules()[i].anchorRow) << i;
    EXPECT_EQ(a.FormatConditionRules()[i].areas, b.FormatConditionRules()[i].areas) << i;
  }
  ASSERT_EQ(a.Validations().size(), b.Validations().size());
  for (std::size_t i = 0; i < a.Validations().size(); ++i) {
    EXPECT_EQ(a.Validations()[i].formula1, b.Validations()[i].formula1) << i;
    EXPECT_EQ(a.Validations()[i].areas, b.Validations()[i].areas) << i;
  }
  // A few of the results by hand: the reference into a deleted row, a name below the runs (11 rows
  // deleted above it, one given back to the table Small, which lost all its data rows), the formula
  // reading the next row.
  EXPECT_EQ(atOnce.WorksheetAt(2).Range("A3").Formula().AsString(), "=#REF!+Sales[[#Totals],[Qty]]");
  EXPECT_EQ(atOnce.Names()[0].refersTo, "=S!$A$25:$B$27");
  EXPECT_EQ(atOnce.WorksheetAt(1).Cells(2, 5).Formula().AsString(), "=A3-A2");
  // The rules anchored in a run before the last start at their first row kept and read, from there,
  // the rows they read (16 rows higher: 17 deleted above them, one given back to the table Small).
  const auto validation = std::find_if(a.Validations().begin(), a.Validations().end(),
                                       [](const auto& v) { return v.formula1 == "=I43>I5"; });
  EXPECT_NE(validation, a.Validations().end());
  const auto rule = std::find_if(a.FormatConditionRules().begin(), a.FormatConditionRules().end(),
                                 [](const auto& r) { return r.formula1 == "=J43>0" && r.anchorRow == 7; });
  EXPECT_NE(rule, a.FormatConditionRules().end());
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

// Every other row of a list of `rows` rows (the odd ones hidden, as a filter leaves them) deleted as
// runs of one row, weighed against deleting as many rows in one run of the same list; what check
// finds wrong with the rows left ("" when nothing).
std::string EveryOtherRowWithinTimesOneRun(long rows, const std::function<xl::Worksheet&(xl::Application&)>& list,
                                           const std::function<std::string(xl::Worksheet&)>& check) {
  return qortest::RunWithinTimesItsPeer(
      [&] {
        xl::Application host;
        list(host).Rows("2:" + std::to_string(rows / 2 + 1)).Delete();
        return std::string();
      },
      [&] {
        xl::Application host;
        xl::Worksheet& s = list(host);
        std::vector<xl::Area> areas;
        for (long r = 2; r <= rows; r += 2) areas.push_back(xl::Area{r, 1, r, xl::kMaxColumns});
        xl::Range(s.Self(), std::move(areas)).Delete();
        return check(s);
      });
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
  EXPECT_EQ(EveryOtherRowWithinTimesOneRun(kRows, list, [](xl::Worksheet& s) {
              for (long r = 1; r <= kRows / 2; ++r)
                if (vb::CStr(s.Cells(r, 1).Value()) != std::to_string(2 * r - 1) || !s.Rows(r).Hidden())
                  return "row " + std::to_string(r) + " holds " + s.Cells(r, 1).Text();
              return s.Cells(kRows / 2 + 1, 1).Text().empty() ? std::string() : std::string("rows left below");
            }),
            "");
}

// The same beside a formula column, a rule over it and a picture: they move once for all the runs,
// not once a run.
TEST_F(RowRunsDeletionTest, EveryOtherRowBesideFormulasARuleAndAPictureGoesInLinearTime) {
  constexpr long kRows = 20000;
  const fs::path png = machine.Root() / "dot.png";
  qortest::WriteOneColourPng(png, 8, 8);
  auto list = [&](xl::Application& host) -> xl::Worksheet& {
    xl::Worksheet& s = host.Workbooks().Add().WorksheetAt(1);
    for (long r = 1; r <= kRows; ++r) {
      s.Cells(r, 1).SetValue(vb::Variant(r));
      s.Cells(r, 2).SetFormula("=A" + std::to_string(r) + "*2");
      if (r % 2 == 1) s.Rows(r).SetHidden(true);
    }
    s.Range("B1:B" + std::to_string(kRows)).FormatConditions().Add(xl::xlExpression, 0, "=B1>B2");
    xl::AddPicture(s, png.string(), xl::msoFalse, xl::msoTrue, 200, 30, 40, 40);
    return s;
  };
  EXPECT_EQ(EveryOtherRowWithinTimesOneRun(kRows, list, [](xl::Worksheet& s) {
              for (long r = 1; r <= kRows / 2; r += 997)
                if (s.Cells(r, 2).Formula().AsString() != "=A" + std::to_string(r) + "*2")
                  return "row " + std::to_string(r) + " holds " + s.Cells(r, 2).Formula().AsString();
              return s.Shapes().size() == 1 ? std::string() : std::string("the picture went");
            }),
            "");
}

}  // namespace

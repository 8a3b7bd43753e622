// Recalculation by dependencies: a change reaches the formulas that read it, in the order they read
// each other, and nothing else; circular references keep their values or iterate as the workbook
// asks; running totals stay right through typed values and deleted rows.
#include <gtest/gtest.h>

#include <string>

#include "platform/xl/formula/formula.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace xl {
namespace {

class RecalculationTest : public xltest::HostTest {
 protected:
  void Type(const std::string& cell, const std::string& text) { app.EnterText(Sheet().Range(cell), text); }
  vb::Variant Shown(const std::string& cell) { return Sheet().Range(cell).Value(); }
  vb::Variant Shown(Worksheet& ws, const std::string& cell) { return ws.Range(cell).Value(); }
};

TEST_F(RecalculationTest, FormulasReadingFormulasStandingLaterGetTheNewValue) {
  Type("A1", "1");
  Type("A2", "2");
  Type("B6", "=SUM(A1:A5)");
  Type("B1", "=B6*2");
  Type("A2", "100");
  EXPECT_EQ(Shown("B6"), vb::Variant(101.0));
  EXPECT_EQ(Shown("B1"), vb::Variant(202.0));
  // A chain running upwards, longer than any evaluation on demand would follow.
  for (int r = 1; r < 200; ++r) Type("D" + std::to_string(r), "=D" + std::to_string(r + 1) + "+1");
  Type("D200", "5");
  EXPECT_EQ(Shown("D1"), vb::Variant(204.0));
  Type("D200", "-5");
  EXPECT_EQ(Shown("D1"), vb::Variant(194.0));
}

TEST_F(RecalculationTest, AChangeEvaluatesOnlyTheFormulasItReaches) {
  Worksheet& data = Sheet();
  Worksheet& summary = wb->AddWorksheet(&data);  // placed first
  summary.SetName("汇总");
  data.Activate();
  Type("A1", "1");
  Type("A2", "2");
  Type("B1", "=A1*10");
  Type("B2", "=A2*10");
  summary.Range("A1").SetFormula(vb::Variant("=Sheet1!B2+1"));
  wb->Names().push_back({"Pair", "=Sheet1!$A$1:$A$2", 0, true, ""});
  summary.Range("A2").SetFormula(vb::Variant("=SUM(Pair)"));
  EXPECT_EQ(Shown(summary, "A1"), vb::Variant(21.0));
  // Values planted into formula cells show which formulas a change evaluates again.
  data.Store().SetFormulaValue(1, 2, 999.0);
  summary.Store().SetFormulaValue(1, 1, 999.0);
  summary.Store().SetFormulaValue(2, 1, 999.0);
  Type("A2", "5");
  EXPECT_EQ(Shown("B1"), vb::Variant(999.0));  // reads A1 only
  EXPECT_EQ(Shown("B2"), vb::Variant(50.0));
  EXPECT_EQ(Shown(summary, "A1"), vb::Variant(51.0));  // through B2, on a sheet before it
  EXPECT_EQ(Shown(summary, "A2"), vb::Variant(6.0));   // through the name
  // A volatile formula is evaluated at every calculation: INDIRECT reads a cell its text does not name.
  Type("C1", "A1");
  Type("D1", "=INDIRECT(C1)*2");
  EXPECT_EQ(Shown("D1"), vb::Variant(2.0));
  data.Store().SetFormulaValue(1, 4, 0.0);
  Type("E5", "x");
  EXPECT_EQ(Shown("D1"), vb::Variant(2.0));
  // A full calculation evaluates everything.
  data.Store().SetFormulaValue(1, 2, 999.0);
  app.CalculateFull();
  EXPECT_EQ(Shown("B1"), vb::Variant(10.0));
  // A name pointed elsewhere reaches the formulas using it.
  wb->Names().back().refersTo = "=Sheet1!$B$1:$B$2";
  wb->Calculate();
  EXPECT_EQ(Shown(summary, "A2"), vb::Variant(60.0));
}

// Which formulas a typed value reaches, told apart by values planted into every formula cell: an
// area holding the cell gives 1 once evaluated again, any other keeps the planted 999. The formulas
// stand on a sheet of their own, so that whole rows and columns do not take them in.
TEST_F(RecalculationTest, AChangeReachesEveryAreaHoldingTheCellAndNoOther) {
  struct Case {
    const char* area;
    bool reads;  // E10
  } cases[] = {
      {"E10:E12", true}, {"E8:E10", true},   {"E11:E20", false}, {"E1:E9", false}, {"D10:F10", true},
      {"A10:D10", false}, {"A1:Z100", true}, {"F1:Z100", false}, {"E:E", true},    {"D:D", false},
      {"10:10", true},   {"11:11", false},   {"E$1:E10", true},  {"$E$10", true},  {"E$1:E9", false},
  };
  Worksheet& data = Sheet();
  Worksheet& sums = wb->AddWorksheet(nullptr, &data);
  data.Activate();
  long row = 0;
  for (const Case& c : cases) sums.Store().SetFormula(++row, 1, std::string("=SUM(Sheet1!") + c.area + ")", vb::Variant());
  // Windows of three rows down column E, overlapping each other.
  for (long k = 1; k <= 40; ++k)
    sums.Store().SetFormula(k, 2, "=COUNT(Sheet1!E" + std::to_string(k) + ":E" + std::to_string(k + 2) + ")", vb::Variant());
  app.CalculateFull();
  sums.Store().ForEachFormula([&](long r, long c, const std::string&) { sums.Store().SetFormulaValue(r, c, 999.0); });
  Type("E10", "1");
  row = 0;
  for (const Case& c : cases) EXPECT_EQ(sums.Cells(++row, 1).Value(), vb::Variant(c.reads ? 1.0 : 999.0)) << c.area;
  for (long k = 1; k <= 40; ++k)
    EXPECT_EQ(sums.Cells(k, 2).Value(), vb::Variant(k >= 8 && k <= 10 ? 1.0 : 999.0)) << "window from row " << k;
}

TEST_F(RecalculationTest, CircularReferencesKeepTheirValuesOrIterateAsTheWorkbookAsks) {
  Type("A1", "3");
  Type("B1", "=A1+C1");
  Type("C1", "=B1/2");
  Type("D1", "=B1+1");
  const vb::Variant before = Shown("B1");
  const vb::Variant besideBefore = Shown("C1");
  Type("E1", "=D1*2");
  // A formula reading the circle, directly or through another, keeps its value as well (values
  // planted here show it), as the spreadsheet program leaves it.
  Sheet().Store().SetFormulaValue(1, 4, 999.0);
  Sheet().Store().SetFormulaValue(1, 5, 998.0);
  Type("A1", "4");
  EXPECT_EQ(Shown("B1"), before);
  EXPECT_EQ(Shown("C1"), besideBefore);
  EXPECT_EQ(Shown("D1"), vb::Variant(999.0));
  EXPECT_EQ(Shown("E1"), vb::Variant(998.0));
  app.CalculateFull();
  EXPECT_EQ(Shown("E1"), vb::Variant(998.0));

  // B = A + B/2 converges to 2A.
  wb->Carried().calcPrAttributes = {{"iterate", "1"}, {"iterateCount", "200"}, {"iterateDelta", "0.0000001"}};
  Type("A1", "5");
  EXPECT_NEAR(Shown("B1").NumberOrZero(), 10.0, 1e-5);
  EXPECT_NEAR(Shown("D1").NumberOrZero(), 11.0, 1e-5);
  // One round only: B1 takes A1 plus the C1 it finds, and stops there.
  wb->Carried().calcPrAttributes = {{"iterate", "1"}, {"iterateCount", "1"}};
  Sheet().Store().SetFormulaValue(1, 2, 0.0);
  Sheet().Store().SetFormulaValue(1, 3, 0.0);
  Type("A1", "6");
  EXPECT_EQ(Shown("B1"), vb::Variant(6.0));
}

// Running totals =SUM(A$1:An) with texts, blanks and an error among the numbers: each total as the
// formula alone gives it, after typed values and deleted and inserted rows.
TEST_F(RecalculationTest, RunningTotalsStayRightThroughEdits) {
  Worksheet& ws = Sheet();
  const int rows = 60;
  for (int r = 1; r <= rows; ++r) {
    if (r % 7 == 0) ws.Store().SetText(r, 1, "text");
    else if (r % 11 != 0) ws.Store().SetValue(r, 1, r * 0.1);
    ws.Store().SetFormula(r, 2, "=SUM(A$1:A" + std::to_string(r) + ")", vb::Variant());
  }
  ws.Range("C1").SetFormula(vb::Variant("=B" + std::to_string(rows)));
  auto expectTotals = [&](const char* when) {
    for (const auto& cell : std::vector<std::pair<long, long>>{{1, 2}, {30, 2}, {59, 2}, {1, 3}}) {
      const std::string* formula = ws.Store().Formula(cell.first, cell.second);
      if (!formula) continue;
      EXPECT_EQ(ws.Cells(cell.first, cell.second).Value(), EvaluateFormula(ws, cell.first, cell.second, *formula))
          << when << " at " << cell.first << "," << cell.second;
    }
  };
  app.CalculateFull();
  expectTotals("calculated");
  Type("A1", "1000");
  expectTotals("typed at the top");
  Type("A40", "=1/0");
  expectTotals("an error in the column");
  EXPECT_TRUE(Shown("C1").IsError());
  ws.Rows(40).Delete();
  expectTotals("the error's row deleted");
  EXPECT_FALSE(Shown("C1").IsError());
  ws.Rows(2).Delete();
  expectTotals("a row near the top deleted");
  ws.Rows(5).Insert();
  Type("A5", "0.5");
  expectTotals("a row inserted and filled");
  EXPECT_EQ(ws.Store().Formula(1, 3) ? *ws.Store().Formula(1, 3) : "", "=B" + std::to_string(rows - 1));
}

TEST_F(RecalculationTest, ReadingAWorkbookEvaluatesItsFormulasInTheOrderTheyReadEachOther) {
  // A chain upwards without results, as another program may write it: each formula evaluated after
  // the one it reads, however long the chain.
  Worksheet& ws = Sheet();
  for (int r = 1; r < 150; ++r) ws.Store().SetFormula(r, 1, "=A" + std::to_string(r + 1) + "+1", vb::Variant());
  ws.Store().SetValue(150, 1, 1.0);
  // A formula the host cannot evaluate keeps the result the file gave.
  ws.Store().SetFormula(1, 2, "=CUBEVALUE(\"Sales\",A1)", vb::Variant(42.0));
  CalculateOnOpen(*wb, false);
  EXPECT_EQ(ws.Cells(1, 1).Value(), vb::Variant(150.0));
  EXPECT_EQ(ws.Cells(1, 2).Value(), vb::Variant(42.0));
  // Later changes reach the chain.
  Type("A150", "2");
  EXPECT_EQ(Shown("A1"), vb::Variant(151.0));
  EXPECT_EQ(Shown("B1"), vb::Variant(42.0));
}

// A function of a macro workbook or an add-in, which the host does not compute, keeps the result
// the file gave it at every calculation, full ones too, and the formulas reading it compute from
// that; a formula typed with a name the host does not know shows #NAME?.
TEST_F(RecalculationTest, FunctionsTheHostDoesNotComputeKeepTheFilesResult) {
  Worksheet& ws = Sheet();
  ws.Store().SetValue(1, 1, 12345.5);
  ws.Store().SetFormula(1, 2, "=NumFmt(A1)", vb::Variant("0.0"));
  ws.Store().SetFormula(1, 3, "=IFERROR(read_float(A1),0)+1", vb::Variant(12346.5));
  ws.Store().SetFormula(1, 4, "=B1=\"0.0\"", vb::Variant(true));
  ws.Store().SetFormula(1, 5, "=C1*2", vb::Variant(0.0));
  // An array formula of such a function keeps every cell of its area.
  ws.Store().SetFormula(2, 7, "=read_vertical_list(A1)", vb::Variant(3.0));
  ws.Store().SetValue(3, 7, 4.0);
  ws.ArrayFormulas().push_back({xl::Area{2, 7, 3, 7}, "", false, {}});
  ws.Store().SetFormula(1, 8, "=G2+G3", vb::Variant(0.0));
  CalculateOnOpen(*wb, false);
  app.CalculateFull();
  EXPECT_EQ(Shown("B1"), vb::Variant("0.0"));
  EXPECT_EQ(Shown("C1"), vb::Variant(12346.5));
  EXPECT_EQ(Shown("D1"), vb::Variant(true));
  EXPECT_EQ(Shown("E1"), vb::Variant(24693.0));
  EXPECT_EQ(Shown("G2"), vb::Variant(3.0));
  EXPECT_EQ(Shown("G3"), vb::Variant(4.0));
  EXPECT_EQ(Shown("H1"), vb::Variant(7.0));
  Type("A1", "7");
  app.CalculateFull();
  EXPECT_EQ(Shown("B1"), vb::Variant("0.0"));
  // Typed formulas: the host has no value for them.
  Type("C1", "=read_float(A1)");
  Type("F1", "=NumFmt(A1)");
  app.CalculateFull();
  EXPECT_EQ(Shown("C1"), vb::Variant::Error(kErrName));
  EXPECT_EQ(Shown("F1"), vb::Variant::Error(kErrName));
  EXPECT_EQ(Shown("E1"), vb::Variant::Error(kErrName));
  EXPECT_EQ(Shown("B1"), vb::Variant("0.0"));
}

}  // namespace
}  // namespace xl

// Formulas evaluated against a workbook's sheets, names and formula cells.
#include <gtest/gtest.h>

#include "platform/xl/formula/formula.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace xl {
namespace {

using xltest::AddSheet;

TEST(FormulaWorkbookTest, SeesSheetsNamesAndFormulaCellsOfTheWorkbook) {
  Workbook wb;
  Worksheet& main = AddSheet(wb, "Main");
  Worksheet& data = AddSheet(wb, "数据");
  for (int r = 1; r <= 3; ++r) data.Store().SetValue(r, 1, r * 10.0);
  // A formula whose value is not known yet is evaluated when another formula needs it.
  data.Store().SetFormula(4, 1, "=SUM(A1:A3)", vb::Variant());
  main.Store().SetFormula(1, 1, "=数据!A4/2", vb::Variant());
  wb.Names().push_back({"Rate", "=0.5", 0, true, ""});
  wb.Names().push_back({"Rate", "=2", 2, true, ""});  // the same name on sheet 数据 only

  EXPECT_EQ(EvaluateFormula(main, 2, 1, "=A1+1"), vb::Variant(31.0));
  EXPECT_EQ(EvaluateFormula(main, 2, 1, "=SUM('数据'!A:A)"), vb::Variant(120.0));
  EXPECT_EQ(EvaluateFormula(main, 2, 1, "=Rate"), vb::Variant(0.5));
  EXPECT_EQ(EvaluateFormula(data, 5, 1, "=rate*A1"), vb::Variant(20.0));
  EXPECT_EQ(EvaluateFormula(main, 2, 1, "=main!A1"), vb::Variant(30.0));
  EXPECT_EQ(EvaluateFormula(main, 2, 1, "=Gone!A1"), vb::Variant::Error(kErrRef));
  // A run of sheets has no single value of its own; the functions that take references see its cells.
  EXPECT_EQ(EvaluateFormula(main, 2, 1, "=SUM(Main:数据!A1)"), vb::Variant(40.0));
  EXPECT_EQ(EvaluateFormula(main, 2, 1, "=Main:数据!A1"), vb::Variant::Error(kErrValue));
}

TEST(FormulaWorkbookTest, UnknownValuesAreFoundOnceAndCirclesEnd) {
  Workbook wb;
  Worksheet& ws = AddSheet(wb, "Sheet1");
  // A1 = 2^30 through thirty doubling cells, each read twice: found once each, not 2^30 times.
  for (int r = 1; r <= 30; ++r)
    ws.Store().SetFormula(r, 1, "=A" + std::to_string(r + 1) + "+A" + std::to_string(r + 1), vb::Variant());
  ws.Store().SetValue(31, 1, 1.0);
  EXPECT_EQ(EvaluateFormula(ws, 1, 3, "=A1"), vb::Variant(1073741824.0));
  // Cells that refer to each other end with a value instead of running on.
  ws.Store().SetFormula(1, 2, "=C1+D1", vb::Variant());
  ws.Store().SetFormula(1, 3, "=B1+B1", vb::Variant());
  ws.Store().SetFormula(1, 4, "=B1*C1", vb::Variant());
  EXPECT_TRUE(EvaluateFormula(ws, 1, 5, "=B1").IsDouble());
}

}  // namespace
}  // namespace xl

// The worksheet functions against LibreOffice: each table of tests/platform/xl/functions holds
// formulas as files write them and the values LibreOffice calculated for them over the cells of
// grid.tsv (recorded by fixtures/function_oracle.py; run it again after adding cases).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vb/convert.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"

namespace xl {
namespace {

std::filesystem::path CasesFolder() { return qortest::SourceFolder() / "tests/platform/xl/functions"; }

// A value as the tables write it: a number, "text", TRUE, FALSE, an error literal, or "=formula".
vb::Variant ReadValue(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  if (text == "TRUE" || text == "FALSE") return text == "TRUE";
  if (const int code = ErrorCodeOf(text)) return vb::Variant::Error(code);
  double x = 0;
  if (vb::TryParseNumber(text, x)) return x;
  return text;
}

std::string Shown(const vb::Variant& v) {
  if (v.IsError()) return ErrorLiteral(v.AsErrorCode());
  if (v.IsBool()) return v.AsBool() ? "TRUE" : "FALSE";
  if (v.IsString()) return "\"" + v.AsString() + "\"";
  if (v.IsEmpty()) return "0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v.NumberOrZero());
  return buf;
}

bool Same(const vb::Variant& got, const vb::Variant& want) {
  if (want.IsNumber() && (got.IsNumber() || got.IsDate() || got.IsEmpty())) {
    const double a = got.NumberOrZero(), b = want.NumberOrZero();
    return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(b), 1.0);
  }
  return Shown(got) == Shown(want);
}

class FunctionCasesTest : public xltest::HostTest {
 protected:
  // Evaluates every case of a table over the grid's cells and lists those whose value differs.
  void CheckTable(const std::string& name) {
    std::ifstream table(CasesFolder() / name);
    ASSERT_TRUE(table) << name;
    std::string line;
    std::vector<std::pair<std::string, std::string>> cases;
    bool first = true, inCells = false;
    while (std::getline(table, line)) {
      if (first && line == "# date1904") wb->Carried().workbookPrAttributes.push_back({"date1904", "1"});
      // A table whose cases stand in their cells of column AA, as the oracle writes them, so that a
      // case may read the cells of others (a criteria range of formulas, a table of its own).
      if (first && line.starts_with("# cases in cells")) inCells = true;
      first = false;
      if (line.empty() || line.front() == '#') continue;
      // FORMULA, LibreOffice's value and, where the spreadsheet program is known to differ, its value
      // and why.
      std::vector<std::string> fields;
      std::istringstream split(line);
      for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
      ASSERT_GE(fields.size(), 2u) << name << ": " << line;
      cases.emplace_back(fields[0], fields.size() >= 3 ? fields[2] : fields[1]);
    }
    FillGrid();
    if (inCells)
      for (std::size_t i = 0; i < cases.size(); ++i) Sheet().Cells(static_cast<long>(i + 1), 27).SetFormula("=" + cases[i].first);
    std::ostringstream wrong;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const auto& [formula, expected] = cases[i];
      const vb::Variant got = inCells ? Sheet().Cells(static_cast<long>(i + 1), 27).Value()
                                      : EvaluateFormula(Sheet(), static_cast<long>(i + 1), 27, "=" + formula);
      if (!Same(got, ReadValue(expected)))
        wrong << "\n  " << formula << "  gives " << Shown(got) << ", LibreOffice " << expected;
    }
    EXPECT_TRUE(wrong.str().empty()) << name << ":" << wrong.str();
  }

 private:
  void FillGrid() {
    std::ifstream grid(CasesFolder() / "grid.tsv");
    std::string line;
    while (std::getline(grid, line)) {
      if (line.empty() || line.front() == '#') continue;
      const std::size_t tab = line.find('\t');
      const std::string cell = line.substr(0, tab), value = line.substr(tab + 1);
      if (value.starts_with("=")) {
        Sheet().Range(cell).SetFormula(value);
        continue;
      }
      const vb::Variant v = ReadValue(value);
      // A text stays a text, as a file holds it, even where it reads as a number.
      if (v.IsString()) Sheet().Range(cell).SetNumberFormat("@");
      Sheet().Range(cell).SetValue(v);
    }
  }
};

TEST_F(FunctionCasesTest, Logical) { CheckTable("logical.tsv"); }
TEST_F(FunctionCasesTest, Math) { CheckTable("math.tsv"); }
TEST_F(FunctionCasesTest, Text) { CheckTable("text.tsv"); }
TEST_F(FunctionCasesTest, Lookup) { CheckTable("lookup.tsv"); }
TEST_F(FunctionCasesTest, Information) { CheckTable("information.tsv"); }
TEST_F(FunctionCasesTest, Statistical) { CheckTable("statistical.tsv"); }
TEST_F(FunctionCasesTest, DateTime) { CheckTable("date_time.tsv"); }
TEST_F(FunctionCasesTest, DateTime1904) { CheckTable("date_time_1904.tsv"); }
TEST_F(FunctionCasesTest, Engineering) { CheckTable("engineering.tsv"); }
TEST_F(FunctionCasesTest, Financial) { CheckTable("financial.tsv"); }
TEST_F(FunctionCasesTest, FinancialIn1904Workbooks) { CheckTable("financial_1904.tsv"); }
TEST_F(FunctionCasesTest, Database) { CheckTable("database.tsv"); }
TEST_F(FunctionCasesTest, LambdaHelpers) { CheckTable("lambda_helpers.tsv"); }
TEST_F(FunctionCasesTest, ArrayShaping) { CheckTable("array_shaping.tsv"); }
TEST_F(FunctionCasesTest, TextSplitting) { CheckTable("text_splitting.tsv"); }
TEST_F(FunctionCasesTest, References) { CheckTable("references.tsv"); }
TEST_F(FunctionCasesTest, DatabaseComputedCriteria) { CheckTable("database_computed.tsv"); }
TEST_F(FunctionCasesTest, NumberFormats) { CheckTable("number_formats.tsv"); }
TEST_F(FunctionCasesTest, ConditionalNumberFormats) { CheckTable("conditional_formats.tsv"); }
TEST_F(FunctionCasesTest, LetterCaseInEveryLetter) { CheckTable("letter_case.tsv"); }
// Texts read as numbers by arithmetic, arguments and COUNT, comparisons and sums near zero, the
// order of texts.
TEST_F(FunctionCasesTest, TextsReadAsNumbersAndComparisons) { CheckTable("conversion.tsv"); }
// Criteria of COUNTIF, the IFS functions and the database functions, as the spreadsheet program
// meets them.
TEST_F(FunctionCasesTest, Criteria) { CheckTable("criteria.tsv"); }

// SUBTOTAL and AGGREGATE leave out the cells of other subtotals (a total over subtotals counts each
// value once) and, in their forms that say so, the cells of hidden rows.
TEST_F(FunctionCasesTest, SubtotalLeavesOutSubtotalsAndHiddenRows) {
  for (const char* cell : {"A1", "A2", "A4", "A5"}) Sheet().Range(cell).SetValue(10.0);
  Sheet().Range("A3").SetFormula("=SUBTOTAL(9,A1:A2)");
  Sheet().Range("A6").SetFormula("=SUBTOTAL(9,A4:A5)");
  Sheet().Range("A7").SetValue(1000.0);
  Sheet().SetRowsHidden(7, 7, true);
  const std::pair<const char*, double> cases[] = {
      {"=SUBTOTAL(9,A1:A7)", 1040}, {"=SUBTOTAL(109,A1:A7)", 40}, {"=SUBTOTAL(3,A1:A7)", 5},
      {"=SUBTOTAL(2,A1:A7,A1:A2)", 7}, {"=_xlfn.AGGREGATE(9,4,A1:A7)", 1080}, {"=_xlfn.AGGREGATE(9,5,A1:A7)", 80},
      {"=_xlfn.AGGREGATE(9,1,A1:A7)", 40}, {"=SUM(A1:A7)", 1080}};
  for (const auto& [formula, expected] : cases)
    EXPECT_EQ(EvaluateFormula(Sheet(), 1, 3, formula).NumberOrZero(), expected) << formula;
  // A row the sheet's filter hides is left out by every form of SUBTOTAL.
  Sheet().AutoFilterState() = AutoFilterData{Area{1, 1, 7, 1}, {{0, "<filterColumn colId=\"0\"/>"}}};
  EXPECT_EQ(EvaluateFormula(Sheet(), 1, 3, "=SUBTOTAL(9,A1:A7)").NumberOrZero(), 40);
}

// The sum range of SUMIF and the average range of AVERAGEIF stand for ranges of the criteria range's
// shape from their first cell, as the spreadsheet program documents; where that shape runs past the
// sheet's last row or column (a whole row or column as the criteria range, a sum range starting one
// further on), the cells past the edge hold nothing.
TEST_F(FunctionCasesTest, SumAndAverageRangesTakeTheCriteriaRangesShapeCutAtTheSheetsEdge) {
  const std::pair<const char*, vb::Variant> cells[] = {
      {"A8", "k"}, {"B8", "a"}, {"C8", "b"}, {"D8", "a"}, {"B10", 1.0}, {"C10", 2.0}, {"D10", 4.0}, {"E10", 8.0},
      {"G1", "x"}, {"G3", "x"}, {"H2", 5.0}, {"H3", 100.0}, {"H4", 7.0}};
  for (const auto& [cell, value] : cells) Sheet().Range(cell).SetValue(value);
  const std::pair<const char*, double> inside[] = {
      {"=SUMIF($8:$8,\"a\",$B$10:$C$10)", 10}, {"=AVERAGEIF($8:$8,\"a\",$B$10:$C$10)", 5},
      {"=SUMIF($A$8:$D$8,\"a\",$B$10:$C$10)", 10}, {"=AVERAGEIF($A$8:$D$8,\"a\",$B$10:$C$10)", 5},
      {"=SUMIF($G:$G,\"x\",$H$2:$H$3)", 12}, {"=AVERAGEIF($G:$G,\"x\",$H$2:$H$3)", 6},
      {"=SUMIF($G:$G,\"x\",$H$2)", 12}};
  for (const auto& [formula, expected] : inside)
    EXPECT_EQ(EvaluateFormula(Sheet(), 30, 1, formula).NumberOrZero(), expected) << formula;
  // A criteria cell at the sheet's last column or row pairs with a place past the edge: it adds
  // nothing and is no value to average.
  Sheet().Range("XFD8").SetValue("a");
  Sheet().Range("G1048576").SetValue("x");
  for (const auto& [formula, expected] : inside)
    EXPECT_EQ(EvaluateFormula(Sheet(), 30, 1, formula).NumberOrZero(), expected) << formula << " (edge)";
  Sheet().Range("C8").SetValue("only");
  EXPECT_EQ(Shown(EvaluateFormula(Sheet(), 30, 1, "=AVERAGEIF($8:$8,\"only\",$E$10:$F$10)")), "#DIV/0!");
}

// The same read through the index of a line's values, which many formulas over one long row make:
// every formula in a cell, recalculated, gives the sum of the cells one column further on.
TEST_F(FunctionCasesTest, AShiftedSumRangeOverAnIndexedRowStopsAtTheEdge) {
  double expected = 0;
  for (long col = 1; col <= 300; ++col) {
    Sheet().Cells(20, col).SetValue(col % 3 ? "b" : "a");
    Sheet().Cells(22, col + 1).SetValue(static_cast<double>(col));
    if (col % 3 == 0) expected += col;
  }
  Sheet().Cells(20, 16384).SetValue("a");
  for (long row = 1; row <= 60; ++row) Sheet().Cells(row, 400).SetFormula("=SUMIF($20:$20,\"a\",$B$22:$C$22)");
  for (long row = 1; row <= 60; ++row) EXPECT_EQ(Sheet().Cells(row, 400).Value().NumberOrZero(), expected) << row;
}

// A sum or difference whose operands cancel to 15 significant digits is exactly 0 as the last
// operation of a formula, and only there (inside parentheses, or before a product, the binary
// remainder stays), as the spreadsheet program documents; operands that differ within 15 digits
// keep their difference.
TEST_F(FunctionCasesTest, ALastSumNearZeroIsZero) {
  const std::pair<const char*, double> cases[] = {
      {"=0.1+0.2-0.3", 0}, {"=1.333+1.225-1.333-1.225", 0}, {"=0.5-0.4-0.1", 0},
      {"=(0.5-0.4-0.1)", 0.5 - 0.4 - 0.1}, {"=1*(0.5-0.4-0.1)", 0.5 - 0.4 - 0.1},
      {"=818562.54-778536.1+-40026.44", 818562.54 - 778536.1 + -40026.44}};
  for (const auto& [formula, expected] : cases)
    EXPECT_EQ(EvaluateFormula(Sheet(), 1, 3, formula).NumberOrZero(), expected) << formula;
}

// A criterion of "" takes empty cells and empty texts, "=" empty cells alone, and "<>" every cell
// that holds something, an empty text too.
TEST_F(FunctionCasesTest, CriteriaTellEmptyCellsFromEmptyTexts) {
  Sheet().Range("A2").SetFormula("=\"\"");
  Sheet().Range("A3").SetValue("x");
  for (long row = 1; row <= 3; ++row) Sheet().Cells(row, 2).SetValue(static_cast<double>(1 << (row - 1)));
  const std::pair<const char*, double> cases[] = {
      {"=SUMIF(A1:A3,\"\",B1:B3)", 3}, {"=SUMIF(A1:A3,\"=\",B1:B3)", 1}, {"=SUMIF(A1:A3,\"<>\",B1:B3)", 6}};
  for (const auto& [formula, expected] : cases)
    EXPECT_EQ(EvaluateFormula(Sheet(), 1, 3, formula).NumberOrZero(), expected) << formula;
}

}  // namespace
}  // namespace xl

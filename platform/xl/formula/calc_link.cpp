#include "platform/xl/model/calculation.h"

#include <set>
#include <utility>
#include <vector>

#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/recalculation.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

vb::Variant EvaluateCellFormula(const Worksheet& sheet, long row, long col, const std::string& formula) {
  return EvaluateFormula(sheet, row, col, formula);
}

std::string ShiftFormulaText(const std::string& formula, long dRows, long dCols) {
  return ShiftFormula(formula, dRows, dCols);
}

namespace {

// The cells holding array formulas, which the host does not calculate (it evaluates a formula for
// its one cell): they keep the values they have.
class ArrayCells {
 public:
  explicit ArrayCells(const Worksheet& sheet) {
    for (const ArrayFormulaData& a : sheet.ArrayFormulas()) arrays_.insert({a.area.row1, a.area.col1});
  }
  bool Has(long row, long col) const { return !arrays_.empty() && arrays_.count({row, col}); }

 private:
  std::set<std::pair<long, long>> arrays_;
};

}  // namespace

void RecalculateSheet(Worksheet& sheet) {
  struct Pending {
    long row, col;
    std::string formula;
  };
  std::vector<Pending> formulas;
  const ArrayCells arrays(sheet);
  sheet.Store().ForEachFormula([&](long row, long col, const std::string& text) {
    if (!arrays.Has(row, col)) formulas.push_back({row, col, text});
  });
  // A formula calling a function the host lacks keeps its value too.
  for (const auto& f : formulas)
    if (auto v = EvaluateKnownFormula(sheet, f.row, f.col, f.formula)) sheet.Store().SetFormulaValue(f.row, f.col, *v);
}

void RecalculateWorkbook(Workbook& wb) { formula::Recalculate(wb, false); }

void CalculateOnOpen(Workbook& wb, bool full) { formula::CalculateRead(wb, full); }

void Workbook::Calculate() {
  calcDirty_ = false;
  formula::Recalculate(*this, false);
}

void Workbook::CalculateFull() {
  calcDirty_ = false;
  formula::Recalculate(*this, true);
}

void EnsureCalculated(const Worksheet& sheet) {
  if (sheet.Parent()) sheet.Parent()->EnsureCalculated();
}

}  // namespace xl

#include "platform/xl/model/calculation.h"

#include <set>
#include <utility>
#include <vector>

#include "platform/xl/formula/formula.h"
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

void RecalculateWorkbook(Workbook& wb) {
  for (const auto& ws : wb.Worksheets()) RecalculateSheet(*ws);
}

void CalculateOnOpen(Workbook& wb, bool full) {
  struct Stored {
    Worksheet* sheet;
    long row, col;
    std::string formula;
    vb::Variant value;
  };
  std::vector<Stored> formulas;
  for (const auto& ws : wb.Worksheets()) {
    const ArrayCells arrays(*ws);
    ws->Store().ForEachFormula([&](long row, long col, const std::string& text) {
      vb::Variant value = ws->Store().Value(row, col);
      // A formula calling a function the host lacks keeps the result the file gave, or none.
      if ((full || value.IsEmpty()) && !arrays.Has(row, col) && HostEvaluates(text))
        formulas.push_back({ws.get(), row, col, text, std::move(value)});
    });
  }
  // Results go first, so that a formula depending on another sees it calculated, not as stored.
  for (const Stored& f : formulas) f.sheet->Store().SetFormulaValue(f.row, f.col, vb::Variant());
  for (const Stored& f : formulas) {
    // A value the host cannot tell (a cell it reads calls a function the host lacks) is the one
    // the file gave, or none.
    const std::optional<vb::Variant> v = EvaluateKnownFormula(*f.sheet, f.row, f.col, f.formula);
    const bool nameError = v && v->IsError() && v->AsErrorCode() == kErrName;
    f.sheet->Store().SetFormulaValue(f.row, f.col, !v || (nameError && !f.value.IsEmpty()) ? f.value : *v);
  }
}

void Workbook::Calculate() {
  calcDirty_ = false;
  RecalculateWorkbook(*this);
}

void EnsureCalculated(const Worksheet& sheet) {
  if (sheet.Parent()) sheet.Parent()->EnsureCalculated();
}

}  // namespace xl

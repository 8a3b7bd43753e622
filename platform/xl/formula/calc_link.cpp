#include "platform/xl/model/calculation.h"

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

void RecalculateSheet(Worksheet& sheet) {
  struct Pending {
    long row, col;
    std::string formula;
  };
  std::vector<Pending> formulas;
  sheet.Store().ForEachFormula(
      [&](long row, long col, const std::string& text) { formulas.push_back({row, col, text}); });
  for (const auto& f : formulas)
    sheet.Store().SetFormulaValue(f.row, f.col, EvaluateCellFormula(sheet, f.row, f.col, f.formula));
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
    ws->Store().ForEachFormula([&](long row, long col, const std::string& text) {
      vb::Variant value = ws->Store().Value(row, col);
      if (full || value.IsEmpty()) formulas.push_back({ws.get(), row, col, text, std::move(value)});
    });
  }
  // Results go first, so that a formula depending on another sees it calculated, not as stored.
  for (const Stored& f : formulas) f.sheet->Store().SetFormulaValue(f.row, f.col, vb::Variant());
  for (const Stored& f : formulas) {
    vb::Variant v = EvaluateCellFormula(*f.sheet, f.row, f.col, f.formula);
    constexpr int kNameError = 2029;  // #NAME?
    const bool unknown = v.IsError() && v.AsErrorCode() == kNameError;
    f.sheet->Store().SetFormulaValue(f.row, f.col, unknown && !f.value.IsEmpty() ? f.value : v);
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

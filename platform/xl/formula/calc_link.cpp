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

namespace {

// Whether the host calculates a formula cell: an array formula it does not (the host evaluates a
// formula for its one cell), nor one that calls a function spreadsheet programs have and the host
// has not. Such a cell keeps the value it has.
bool Calculated(const Worksheet& sheet, long row, long col, const std::string& formula) {
  return !sheet.ArrayFormulaAt(row, col) && HostEvaluates(formula);
}

}  // namespace

void RecalculateSheet(Worksheet& sheet) {
  struct Pending {
    long row, col;
    std::string formula;
  };
  std::vector<Pending> formulas;
  sheet.Store().ForEachFormula([&](long row, long col, const std::string& text) {
    if (Calculated(sheet, row, col, text)) formulas.push_back({row, col, text});
  });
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
    ws->Store().ForEachFormula([&](long row, long col, const std::string& text) {
      vb::Variant value = ws->Store().Value(row, col);
      if ((full || value.IsEmpty()) && Calculated(*ws, row, col, text))
        formulas.push_back({ws.get(), row, col, text, std::move(value)});
    });
  }
  // Results go first, so that a formula depending on another sees it calculated, not as stored.
  for (const Stored& f : formulas) f.sheet->Store().SetFormulaValue(f.row, f.col, vb::Variant());
  for (const Stored& f : formulas) {
    // A value the host cannot tell (a cell it reads calls a function the host lacks) is the one
    // the file gave, or none.
    const std::optional<vb::Variant> v = EvaluateKnownFormula(*f.sheet, f.row, f.col, f.formula);
    const bool unknown = !v || (v->IsError() && v->AsErrorCode() == kErrName);
    f.sheet->Store().SetFormulaValue(f.row, f.col, unknown && (!v || !f.value.IsEmpty()) ? f.value : *v);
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

// Every formula of a workbook rewritten for one change of its structure: the cell formulas of
// every sheet, the formulas of conditional formats and validation rules, the input cells of data
// tables and the defined names.
#include "platform/xl/model/structure_change.h"

#include <utility>
#include <vector>

#include "platform/xl/model/application.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

void Move(std::string& formula, std::string_view home, const StructureChange& change) {
  formula = MoveFormulaReferences(formula, home, change);
}

// A validation rule's formula; a literal list ("a,b,c") holds no references.
void MoveRuleFormula(std::string& formula, std::string_view home, const StructureChange& change) {
  if (formula.starts_with("=")) Move(formula, home, change);
}

void MoveSheetFormulas(Worksheet& ws, const StructureChange& change) {
  const std::string home = ws.Name();
  std::vector<std::pair<std::pair<long, long>, std::string>> moved;
  ws.Store().ForEachFormula([&](long row, long col, const std::string& formula) {
    std::string text = MoveFormulaReferences(formula, home, change);
    if (text != formula) moved.push_back({{row, col}, std::move(text)});
  });
  // The formula changes, its last value stays until the workbook is calculated again.
  for (const auto& [cell, text] : moved)
    ws.Store().SetFormula(cell.first, cell.second, text, ws.Store().Value(cell.first, cell.second));
  for (FormatConditionRule& rule : ws.FormatConditionRules()) {
    MoveRuleFormula(rule.formula1, home, change);
    MoveRuleFormula(rule.formula2, home, change);
  }
  for (ValidationRule& rule : ws.Validations()) {
    MoveRuleFormula(rule.formula1, home, change);
    MoveRuleFormula(rule.formula2, home, change);
  }
  // A data table's input cells (r1, r2) are cells of its own sheet.
  for (ArrayFormulaData& array : ws.ArrayFormulas())
    if (array.dataTable)
      for (auto& [attribute, value] : array.dataTableAttributes)
        if (attribute == "r1" || attribute == "r2") Move(value, home, change);
}

// The values follow the moved formulas when the host calculates by itself.
void MarkForCalculation(Workbook& wb) {
  if (!wb.App() || wb.App()->Calculation() == xlCalculationAutomatic) wb.MarkCalculationDirty();
}

}  // namespace

void MoveWorkbookReferences(Workbook& wb, const StructureChange& change) {
  for (const auto& ws : wb.Worksheets()) MoveSheetFormulas(*ws, change);
  for (DefinedName& name : wb.Names()) {
    const bool local = name.localSheet > 0 && name.localSheet <= wb.SheetCount();
    Move(name.refersTo, local ? wb.SheetAt(name.localSheet).Name() : std::string(), change);
  }
  MarkForCalculation(wb);
}

void MoveWorkbookReferences(Worksheet& sheet, const StructureChange& change) {
  if (sheet.Parent()) MoveWorkbookReferences(*sheet.Parent(), change);
  else MoveSheetFormulas(sheet, change);
}

}  // namespace xl

// Every formula of a workbook rewritten for one change of its structure: the cell formulas of
// every sheet, the formulas of conditional formats and validation rules, the input cells of data
// tables and the defined names.
#include "platform/xl/model/structure_change.h"

#include <utility>
#include <vector>

#include "platform/vb/compare.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

// What an edit says when a formula it would have to move cannot be read; the formula's place and
// text follow.
constexpr const char* kUnmovableText = "无法读取此公式，其中的引用不能随此次更改移动：";

void Move(std::string& formula, std::string_view home, const StructureChange& change) {
  formula = MoveFormulaReferences(formula, home, change);
}

// A validation rule's formula; a literal list ("a,b,c") holds no references.
void MoveRuleFormula(std::string& formula, std::string_view home, const StructureChange& change) {
  if (formula.starts_with("=")) Move(formula, home, change);
}

// Whether the change moves the rows or columns of the sheet itself: its rules' formulas then move
// with the cells they are written from (Worksheet::MoveLines), not here.
bool MovesLinesOf(const Worksheet& ws, const StructureChange& change) {
  const bool lines = change.kind == StructureChange::Kind::Rows || change.kind == StructureChange::Kind::Columns;
  return lines && vb::StrComp(ws.Name(), change.sheet, vb::CompareMethod::Text) == 0;
}

void MoveSheetFormulas(Worksheet& ws, const StructureChange& change) {
  const std::string home = ws.Name();
  std::vector<std::pair<std::pair<long, long>, std::string>> moved;
  ws.Store().ForEachFormula([&](long row, long col, const std::string& formula) {
    std::string text = MoveCellFormulaReferences(formula, home, row, col, change);
    if (text != formula) moved.push_back({{row, col}, std::move(text)});
  });
  // The formula changes, its last value stays until the workbook is calculated again.
  for (const auto& [cell, text] : moved)
    ws.Store().SetFormula(cell.first, cell.second, text, ws.Store().Value(cell.first, cell.second));
  if (!MovesLinesOf(ws, change)) {
    for (FormatConditionRule& rule : ws.FormatConditionRules()) {
      MoveRuleFormula(rule.formula1, home, change);
      MoveRuleFormula(rule.formula2, home, change);
    }
    for (ValidationRule& rule : ws.Validations()) {
      MoveRuleFormula(rule.formula1, home, change);
      MoveRuleFormula(rule.formula2, home, change);
    }
  }
  // A calculated column's formula stands in the table's first data row.
  for (ListObjectData& table : ws.ListObjectList())
    for (TableColumnData& column : table.columns)
      if (!column.calculatedFormula.empty())
        column.calculatedFormula = MoveCellFormulaReferences(column.calculatedFormula, home,
                                                             table.range.row1 + (table.headerRow ? 1 : 0),
                                                             table.range.col1, change);
  // A data table's input cells (r1, r2) are cells of its own sheet.
  for (ArrayFormulaData& array : ws.ArrayFormulas())
    if (array.dataTable)
      for (auto& [attribute, value] : array.dataTableAttributes)
        if (attribute == "r1" || attribute == "r2") Move(value, home, change);
}

// Whether a formula may hold references the change moves: it stands on the changed sheet (rows and
// columns), or its text names the sheet.
bool MayConcern(std::string_view formula, std::string_view home, const StructureChange& change) {
  const bool lines = change.kind == StructureChange::Kind::Rows || change.kind == StructureChange::Kind::Columns;
  if (lines && vb::StrComp(home, change.sheet, vb::CompareMethod::Text) == 0) return true;
  return vb::AsciiUpper(formula).find(vb::AsciiUpper(change.sheet)) != std::string::npos;
}

void RefuseUnmovable(std::string_view formula, std::string_view home, const StructureChange& change,
                     const std::string& where) {
  if (formula.empty() || !MayConcern(formula, home, change) || CanMoveFormulaReferences(formula)) return;
  throw HostError(std::string(kUnmovableText) + where + " " + std::string(formula));
}

void RefuseUnmovableOnSheet(const Worksheet& ws, const StructureChange& change) {
  const std::string home = ws.Name();
  const std::string prefix = SheetPrefix(home);
  ws.Store().ForEachFormula([&](long row, long col, const std::string& formula) {
    RefuseUnmovable(formula, home, change, prefix + AreaAddress(Area{row, col, row, col}, false, false));
  });
  auto rules = [&](const auto& list) {
    for (const auto& rule : list)
      for (const std::string* f : {&rule.formula1, &rule.formula2})
        if (f->starts_with("=") && !rule.areas.empty())
          RefuseUnmovable(*f, home, change, prefix + AreaAddress(rule.areas.front(), false, false));
  };
  rules(ws.FormatConditionRules());
  rules(ws.Validations());
}

// The values follow the moved formulas when the host calculates by itself.
void MarkForCalculation(Workbook& wb) {
  if (!wb.App() || wb.App()->Calculation() == xlCalculationAutomatic) wb.MarkCalculationDirty();
}

std::string NameHome(const Workbook& wb, const DefinedName& name) {
  const bool local = name.localSheet > 0 && name.localSheet <= wb.SheetCount();
  return local ? wb.SheetAt(name.localSheet).Name() : std::string();
}

}  // namespace

void MoveWorkbookReferences(Workbook& wb, const StructureChange& change) {
  for (const auto& ws : wb.Worksheets()) MoveSheetFormulas(*ws, change);
  for (DefinedName& name : wb.Names()) name.refersTo = MoveNameReferences(name.refersTo, NameHome(wb, name), change);
  MarkForCalculation(wb);
}

void RefuseUnmovableReferences(const Workbook& wb, const StructureChange& change) {
  for (const auto& ws : wb.Worksheets()) RefuseUnmovableOnSheet(*ws, change);
  for (const DefinedName& name : wb.Names()) RefuseUnmovable(name.refersTo, NameHome(wb, name), change, name.name);
}

void RefuseUnmovableReferences(const Worksheet& sheet, const StructureChange& change) {
  if (sheet.Parent()) RefuseUnmovableReferences(*sheet.Parent(), change);
  else RefuseUnmovableOnSheet(sheet, change);
}

void MoveWorkbookReferences(Worksheet& sheet, const StructureChange& change) {
  if (sheet.Parent()) MoveWorkbookReferences(*sheet.Parent(), change);
  else MoveSheetFormulas(sheet, change);
}

}  // namespace xl

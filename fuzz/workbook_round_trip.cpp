#include "fuzz/workbook_round_trip.h"

#include <cmath>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/vb/convert.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qorfuzz {
namespace {

std::string Describe(const xl::CellEntry& e) {
  return "cell (" + std::to_string(e.row) + "," + std::to_string(e.col) + ")";
}

std::string ValueText(const vb::Variant& v) {
  if (v.IsEmpty()) return "Empty";
  if (v.IsString()) return "String " + Quoted(v.AsString());
  return vb::TypeName(v) + " " + vb::CStr(v);
}

bool IsBlank(const vb::Variant& v) { return v.IsEmpty() || (v.IsString() && v.AsString().empty()); }

// The same value; numbers and dates to the 16 significant digits the file keeps.
bool SameValue(const vb::Variant& a, const vb::Variant& b) {
  if (IsBlank(a) && IsBlank(b)) return true;  // an empty text is saved as a blank cell
  // A formula's value found on saving is a number that a date-styled cell reads back as a date.
  const bool numbers = (a.IsDouble() || a.IsDate()) && (b.IsDouble() || b.IsDate());
  if (!numbers) return a == b;
  const double x = a.NumberOrZero(), y = b.NumberOrZero();
  return std::fabs(x - y) <= 1e-15 * std::fabs(x);
}

// The cells of two worksheets hold the same values and formulas. A formula whose value was not
// known is saved with the value it has, unless the host cannot tell it (an array formula, a
// function the host lacks): then it is saved without one.
void CompareCells(const xl::Worksheet& first, const xl::Worksheet& again) {
  if (first.Store().CellCount() < again.Store().CellCount())
    Broken("sheet " + first.Name() + " gained cells on the way through a save");
  first.Store().ForEach([&](const xl::CellEntry& e) {
    const vb::Variant back = again.Store().Value(e.row, e.col);
    vb::Variant expected = e.value;
    if (e.formula && expected.IsEmpty() && !first.ArrayFormulaAt(e.row, e.col))
      expected = xl::EvaluateKnownFormula(first, e.row, e.col, *e.formula).value_or(vb::Variant());
    if (!SameValue(expected, back))
      Broken(Describe(e) + " of sheet " + first.Name() + " changed its value on the way through a save: " +
             ValueText(expected) + " became " + ValueText(back));
    const std::string* formula = again.Store().Formula(e.row, e.col);
    if ((e.formula == nullptr) != (formula == nullptr) || (formula && *formula != *e.formula))
      Broken(Describe(e) + " of sheet " + first.Name() + " changed its formula on the way through a save: " +
             Quoted(e.formula ? *e.formula : "") + " became " + Quoted(formula ? *formula : ""));
  });
}

// What a sheet carries (parts, drawing objects) and holds beside its cells comes back whole.
void CompareCarried(const xl::Sheet& first, const xl::Sheet& again) {
  const auto count = [](const xl::Sheet& s, auto member) {
    return s.Carried() ? ((*s.Carried()).*member).size() : std::size_t{0};
  };
  if (count(first, &xl::CarriedSheet::parts) != count(again, &xl::CarriedSheet::parts) ||
      count(first, &xl::CarriedSheet::drawingAnchors) != count(again, &xl::CarriedSheet::drawingAnchors))
    Broken("sheet " + first.Name() + " lost or gained carried parts on the way through a save");
  const auto* a = dynamic_cast<const xl::Worksheet*>(&first);
  const auto* b = dynamic_cast<const xl::Worksheet*>(&again);
  if (a && b &&
      (a->HyperlinkList().size() != b->HyperlinkList().size() || a->ListObjectList().size() != b->ListObjectList().size() ||
       a->AutoFilterMode() != b->AutoFilterMode()))
    Broken("sheet " + first.Name() + " changed its hyperlinks, tables or autofilter on the way through a save");
}

}  // namespace

void CheckReadWorkbook(const xl::Workbook& wb) {
  if (wb.SheetCount() == 0) Broken("a workbook read without sheets");
  for (const auto& ws : wb.Worksheets()) {
    ws->Store().ForEach([&](const xl::CellEntry& e) {
      xl::FormatCellText(e.value, wb.Styles().Get(e.style).numberFormat);
    });
  }

  const std::filesystem::path copy = ScratchFolder() / "saved.xlsx";
  std::string error;
  if (!xl::WriteXlsx(wb, copy, 51, error)) return;  // a refusal is an answer, not a fault
  xl::Workbook again;
  if (!xl::ReadXlsx(copy, again, error)) Broken("a saved workbook does not read again: " + error);
  // Every part the host writes was read strictly or made here: none of them is left out again.
  if (!again.PartsLeftOut().empty()) Broken("a saved workbook has a part that cannot be read: " + again.PartsLeftOut()[0]);
  if (again.SheetCount() != wb.SheetCount()) Broken("a save changed the number of sheets");
  // A file with every sheet hidden is saved with one shown, as a workbook must show one.
  bool anyVisible = false;
  for (const auto& sheet : wb.Sheets()) anyVisible |= sheet->Visible() == xl::xlSheetVisible;
  for (long i = 1; i <= wb.SheetCount(); ++i) {
    const xl::Sheet& s = wb.SheetAt(i);
    const xl::Sheet& t = again.SheetAt(i);
    if (s.Name() != t.Name() || (anyVisible && s.Visible() != t.Visible()) || s.IsWorksheet() != t.IsWorksheet())
      Broken("a save changed sheet " + std::to_string(i) + ": " + Quoted(s.Name()) + " " +
             std::to_string(s.Visible()) + " " + s.TypeName() + " became " + Quoted(t.Name()) + " " +
             std::to_string(t.Visible()) + " " + t.TypeName());
    if (s.IsWorksheet())
      CompareCells(dynamic_cast<const xl::Worksheet&>(s), dynamic_cast<const xl::Worksheet&>(t));
    CompareCarried(s, t);
  }
}

}  // namespace qorfuzz

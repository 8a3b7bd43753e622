#include "fuzz/workbook_round_trip.h"

#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/vb/convert.h"
#include "platform/xl/number_format.h"
#include "platform/xl/workbook.h"
#include "platform/xl/worksheet.h"
#include "platform/xl/xlsx_io.h"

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

// The cells of two worksheets hold the same values and formulas.
void CompareCells(const xl::Worksheet& first, const xl::Worksheet& again) {
  if (first.Store().CellCount() < again.Store().CellCount())
    Broken("sheet " + first.Name() + " gained cells on the way through a save");
  first.Store().ForEach([&](const xl::CellEntry& e) {
    const vb::Variant back = again.Store().Value(e.row, e.col);
    // A text may come back as Empty only where the first read had an empty text.
    const bool bothEmpty = (e.value.IsEmpty() || (e.value.IsString() && e.value.AsString().empty())) &&
                           (back.IsEmpty() || (back.IsString() && back.AsString().empty()));
    if (!bothEmpty && !(back == e.value))
      Broken(Describe(e) + " of sheet " + first.Name() + " changed its value on the way through a save: " +
             ValueText(e.value) + " became " + ValueText(back));
    const std::string* formula = again.Store().Formula(e.row, e.col);
    if ((e.formula == nullptr) != (formula == nullptr) || (formula && *formula != *e.formula))
      Broken(Describe(e) + " of sheet " + first.Name() + " changed its formula on the way through a save: " +
             Quoted(e.formula ? *e.formula : "") + " became " + Quoted(formula ? *formula : ""));
  });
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
  if (again.SheetCount() != wb.SheetCount()) Broken("a save changed the number of sheets");
  for (long i = 1; i <= wb.SheetCount(); ++i) {
    const xl::Sheet& s = wb.SheetAt(i);
    const xl::Sheet& t = again.SheetAt(i);
    if (s.Name() != t.Name() || s.Visible() != t.Visible() || s.IsWorksheet() != t.IsWorksheet())
      Broken("a save changed sheet " + std::to_string(i));
    if (s.IsWorksheet())
      CompareCells(dynamic_cast<const xl::Worksheet&>(s), dynamic_cast<const xl::Worksheet&>(t));
  }
}

}  // namespace qorfuzz

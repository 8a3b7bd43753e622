#include "platform/xl/model/range_support.h"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/xl/model/application.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_edit_arrays.h"
#include "platform/xl/model/table_columns.h"
#include "platform/xl/model/typed_input.h"
#include "platform/xl/model/validation.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

namespace {

constexpr int kFirstDynamicArrayVersion = 16;

void SetNumberFormatOf(Worksheet& ws, long row, long col, const std::string& format) {
  StyleId id = ws.Styles().Derive(ws.EffectiveStyle(row, col), [&](CellStyle& s) { s.SetNumberFormat(format); });
  ws.Store().SetStyle(row, col, id);
}

// The format the host gives a date value written into a General cell.
std::string DateFormatFor(double serial) {
  double whole = std::floor(serial);
  if (serial == whole) return "yyyy/m/d";
  if (whole == 0) return "h:mm:ss";
  return "yyyy/m/d h:mm";
}

// Whether a typed formula is a call of a function whose result is a day or a time of day
// ("=TODAY()", "=date(2024,3,5)+1"): a General cell takes a date format for it, as the spreadsheet
// program gives one.
bool CallsADayFunctionFirst(std::string_view formula) {
  if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
  const std::size_t open = formula.find('(');
  if (open == std::string_view::npos) return false;
  std::string name(formula.substr(0, open));
  for (char& ch : name) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
  for (const char* f : {"TODAY", "NOW", "DATE", "TIME", "DATEVALUE", "TIMEVALUE", "EDATE", "EOMONTH", "WORKDAY"})
    if (name == f) return true;
  return false;
}

// Empties the cells a dynamic array spilled into (all of its area but its first cell), those of
// `kept` aside.
void ClearSpill(Worksheet& ws, const ArrayFormulaData& a, const Area& kept) {
  const std::vector<Area> spilled = SubtractArea(SubtractArea({a.area}, CellArea(a.area.row1, a.area.col1)), kept);
  for (const Area& part : spilled) ws.Store().ClearContentsIn(part);
}

// A cell written or cleared anew holds no array formula of the file any more, nor the marks the
// file gave its value; a dynamic array it held takes the values it spilled along.
void DropArrayFormulasIn(Worksheet& ws, const Area& area) {
  std::erase_if(ws.ArrayFormulas(), [&](const ArrayFormulaData& a) {
    if (!area.Contains(a.area.row1, a.area.col1)) return false;
    if (IsDynamicArray(a)) ClearSpill(ws, a, area);
    return true;
  });
  ws.DropFileMarksIn(area);
}

// A cell written inside the area a dynamic array spills into, other than its first, blocks the
// spill: the array keeps its first cell alone (#SPILL!) and the values it spilled go, until the cell
// is free again (the recalculation tries it every time).
void BlockSpillAt(Worksheet& ws, long row, long col) {
  for (ArrayFormulaData& a : ws.ArrayFormulas()) {
    if (!IsDynamicArray(a) || !a.area.Contains(row, col) || (a.area.row1 == row && a.area.col1 == col)) continue;
    ClearSpill(ws, a, CellArea(row, col));
    a.area = CellArea(a.area.row1, a.area.col1);
    ws.Store().SetFormulaValue(a.area.row1, a.area.col1, vb::Variant::Error(2045));  // #SPILL!
  }
}

}  // namespace

void DropArrayFormulasOf(Worksheet& ws, const Area& area) { DropArrayFormulasIn(ws, area); }

void EnterTypedFormula(Worksheet& ws, long row, long col) {
  // Hosts before version 16 have no dynamic arrays: a typed formula gives one value.
  if (const Application* app = ws.App(); app && app->VersionNumber() < kFirstDynamicArrayVersion) return;
  const std::string* formula = ws.Store().Formula(row, col);
  if (!formula || !TypedFormulaSpills(ws, row, col, *formula)) return;
  ws.ArrayFormulas().push_back({CellArea(row, col), kEnteredDynamicArray, false, {}});
}

void WriteCell(Worksheet& ws, long row, long col, const vb::Variant& value, bool textsAsTyped) {
  BlockSpillAt(ws, row, col);
  DropArrayFormulasIn(ws, CellArea(row, col));
  CellStore& store = ws.Store();
  if (!store.HasCell(row, col)) {
    StyleId shown = ws.EffectiveStyle(row, col);
    if (shown != kDefaultStyle) store.SetStyle(row, col, shown);
  }
  const std::string format = ws.EffectiveFormat(row, col).numberFormat;
  bool general = format == "General";
  if (value.IsString() && format != "@" && textsAsTyped) {
    TypedValue typed = ParseTypedText(value.AsString());
    if (!typed.formula.empty()) {
      store.SetFormula(row, col, typed.formula, vb::Variant());
      const vb::Variant result = EvaluateCellFormula(ws, row, col, typed.formula);
      store.SetFormulaValue(row, col, result);
      // A formula typed into a General cell that gives a day or a time shows it as one: a call of a
      // day function, or a date it takes from a cell. (Only typing gives the format; a calculation
      // never changes it.)
      const bool day = result.IsDate() || (result.IsNumber() && CallsADayFunctionFirst(typed.formula));
      if (general && day && result.NumberOrZero() >= 0) SetNumberFormatOf(ws, row, col, DateFormatFor(result.NumberOrZero()));
      return;
    }
    // A typed date the workbook's count cannot hold stays the text typed, as the spreadsheet
    // program keeps it.
    if (typed.value.IsDate() && !CountHoldsDay(typed.value.AsDateSerial(), Uses1904Dates(ws))) typed = {value, {}, {}};
    store.SetValue(row, col, StoredDate(typed.value, Uses1904Dates(ws)));
    if (!typed.numberFormat.empty() && general) SetNumberFormatOf(ws, row, col, typed.numberFormat);
    return;
  }
  const vb::Variant stored = StoredDate(value, Uses1904Dates(ws));
  store.SetValue(row, col, stored);
  if (stored.IsDate() && general) SetNumberFormatOf(ws, row, col, DateFormatFor(value.AsDateSerial()));
}

void ClearCellContents(Worksheet& ws, const std::vector<Area>& areas) {
  for (const Area& a : areas) {
    DropArrayFormulasIn(ws, a);
    ws.Store().ClearContentsIn(a);
  }
}

void MarkChanged(Worksheet& ws) {
  if (ws.Parent()) ws.Parent()->SetSaved(false);
}

void AfterChange(const Range& target) {
  Worksheet& ws = target.Parent();
  KeepTableHeaders(ws, target.AreaList());
  MarkChanged(ws);
  Application* app = ws.App();
  if (!app || app->Calculation() == xlCalculationAutomatic) {
    if (ws.Parent()) ws.Parent()->MarkCalculationDirty();
    else RecalculateSheet(ws);
  }
  if (app) app->RaiseSheetChange(ws, target);
}

}  // namespace xl

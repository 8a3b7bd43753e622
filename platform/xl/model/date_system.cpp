#include "platform/xl/model/date_system.h"

#include "platform/xl/model/number_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {
constexpr double k1904Days = 1462;
}  // namespace

bool Uses1904Dates(const CarriedBook& book) {
  for (const auto& [name, value] : book.workbookPrAttributes)
    if (name == "date1904") return value == "1" || value == "true";
  return false;
}

bool Uses1904Dates(const Worksheet& sheet) { return sheet.Parent() && Uses1904Dates(sheet.Parent()->Carried()); }

double HostDateSerial(double fileSerial, bool dates1904) { return dates1904 ? fileSerial + k1904Days : fileSerial; }

double FileDateSerial(double hostSerial, bool dates1904) { return dates1904 ? hostSerial - k1904Days : hostSerial; }

DateCountChange::DateCountChange(Worksheet& sheet, const Area& area) : sheet_(sheet) {
  if (!Uses1904Dates(sheet)) return;
  // Constants only: a formula's number is its result, which the next calculation gives again.
  sheet.Store().ForEachIn(area, [&](const CellEntry& e) {
    if (!e.formula && (e.value.IsDouble() || e.value.IsDate()))
      cells_.push_back({e.row, e.col, FormatShowsDay(sheet.EffectiveFormat(e.row, e.col).numberFormat)});
  });
}

void DateCountChange::Apply() const {
  CellStore& store = sheet_.Store();
  for (const Held& h : cells_) {
    if (FormatShowsDay(sheet_.EffectiveFormat(h.row, h.col).numberFormat) == h.showedDay) continue;
    const vb::Variant v = store.Value(h.row, h.col);
    const double serial = v.IsDate() ? v.AsDateSerial() : v.NumberOrZero();
    const double moved = h.showedDay ? FileDateSerial(serial, true) : HostDateSerial(serial, true);
    store.SetValue(h.row, h.col, v.IsDate() ? vb::Variant::Date(moved) : vb::Variant(moved));
  }
}

}  // namespace xl

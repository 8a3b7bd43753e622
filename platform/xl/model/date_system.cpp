#include "platform/xl/model/date_system.h"

#include <cmath>
#include <vector>

#include "platform/xl/model/number_format.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {
constexpr double k1904Days = 1462;

// A number from 0 to below 1 is a time of day alone, the same in both counts.
bool IsTimeAlone(double serial) { return serial >= 0 && serial < 1; }

double NumberOf(const vb::Variant& stored) { return stored.IsDate() ? stored.AsDateSerial() : stored.AsDouble(); }

// Whether a stored value stands for a day (rather than a time alone or a plain number): a number in
// a format that shows a day, a date outside a date format unless it is a time of day alone.
bool IsDay(const vb::Variant& stored, const std::string& numberFormat) {
  if (IsDateFormat(numberFormat)) return (stored.IsDate() || stored.IsDouble()) && FormatShowsDay(numberFormat);
  return stored.IsDate() && !IsTimeAlone(stored.AsDateSerial());
}
}  // namespace

bool Uses1904Dates(const CarriedBook& book) {
  for (const auto& [name, value] : book.workbookPrAttributes)
    if (name == "date1904") return value == "1" || value == "true";
  return false;
}

bool Uses1904Dates(const Worksheet& sheet) { return sheet.Parent() && Uses1904Dates(sheet.Parent()->Carried()); }

double HostDateSerial(double bookNumber, bool dates1904) { return dates1904 ? bookNumber + k1904Days : bookNumber; }

double FileDateSerial(double hostSerial, bool dates1904) {
  return dates1904 && !IsTimeAlone(hostSerial) ? hostSerial - k1904Days : hostSerial;
}

std::string ShownText(const Worksheet& sheet, long row, long col, const vb::Variant& value) {
  return FormatCellText(value, sheet.EffectiveFormat(row, col).numberFormat, Uses1904Dates(sheet));
}

vb::Variant StoredDate(const vb::Variant& value, bool dates1904) {
  if (!value.IsDate() || !dates1904) return value;
  return vb::Variant::Date(FileDateSerial(value.AsDateSerial(), true));
}

vb::Variant ValueAsShown(const vb::Variant& stored, const std::string& numberFormat, bool dates1904) {
  if (!stored.IsDate() && !(stored.IsDouble() && IsDateFormat(numberFormat))) return stored;
  const double number = NumberOf(stored);
  return vb::Variant::Date(IsDay(stored, numberFormat) ? HostDateSerial(number, dates1904) : number);
}

vb::Variant ValueOfCell(const Worksheet& sheet, long row, long col) {
  return ValueAsShown(sheet.Store().Value(row, col), sheet.EffectiveFormat(row, col).numberFormat, Uses1904Dates(sheet));
}

vb::Variant CarriedDate(const vb::Variant& stored, const std::string& numberFormat, bool fromDates1904,
                        bool toDates1904) {
  if (fromDates1904 == toDates1904 || !IsDay(stored, numberFormat)) return stored;
  const double number = NumberOf(stored);
  const double moved = FileDateSerial(HostDateSerial(number, fromDates1904), toDates1904);
  return stored.IsDate() ? vb::Variant::Date(moved) : vb::Variant(moved);
}

void KeepDaysOfMovedSheet(Worksheet& sheet, bool fromDates1904) {
  const bool toDates1904 = Uses1904Dates(sheet);
  if (fromDates1904 == toDates1904) return;
  struct Moved {
    long row, col;
    vb::Variant value;
  };
  std::vector<Moved> moved;
  // Constants only: a formula's number is its result, which the next calculation gives again.
  sheet.Store().ForEach([&](const CellEntry& e) {
    if (e.formula || !(e.value.IsDate() || e.value.IsDouble())) return;
    vb::Variant v = CarriedDate(e.value, sheet.EffectiveFormat(e.row, e.col).numberFormat, fromDates1904, toDates1904);
    if (!(v == e.value)) moved.push_back({e.row, e.col, std::move(v)});
  });
  for (const Moved& m : moved) sheet.Store().SetValue(m.row, m.col, m.value);
}

}  // namespace xl

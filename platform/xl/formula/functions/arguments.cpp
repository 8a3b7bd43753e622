#include "platform/xl/formula/functions/arguments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/number_text.h"
#include "platform/xl/model/address.h"

namespace xl::formula {

vb::Variant ArgValue(const Args& a, std::size_t i, const Context& cx) {
  return i < a.size() ? Scalar(a[i], cx) : vb::Variant();
}

bool NumberArg(const Args& a, std::size_t i, const Context& cx, double fallback, double& out, int& err) {
  if (!Given(a, i)) {
    out = fallback;
    return true;
  }
  return ToNumber(Scalar(a[i], cx), cx, out, err);
}

bool WholeArg(const Args& a, std::size_t i, const Context& cx, double fallback, long long& out, int& err) {
  double x = 0;
  if (!NumberArg(a, i, cx, fallback, x, err)) return false;
  if (!(std::fabs(x) < 9.2e18)) {
    err = kErrNum;
    return false;
  }
  out = static_cast<long long>(std::trunc(x));
  return true;
}

bool TextArg(const Args& a, std::size_t i, const Context& cx, std::string& out, int& err) {
  const vb::Variant v = ArgValue(a, i, cx);
  if (v.IsError()) {
    err = v.AsErrorCode();
    return false;
  }
  out = ToText(v);
  return true;
}

Value TextResult(std::string s) {
  return static_cast<std::size_t>(vb::Len(s)) > kMaxTextLength ? Error(kErrValue) : Value::Of(std::move(s));
}

bool BoolArg(const Args& a, std::size_t i, const Context& cx, bool fallback, bool& out, int& err) {
  if (!Given(a, i)) {
    out = fallback;
    return true;
  }
  return ToBool(Scalar(a[i], cx), out, err);
}

void ForEachItem(const Value& a, const Context& cx, const std::function<void(const vb::Variant&)>& visit) {
  if (a.IsArray()) {
    for (const vb::Variant& v : a.array->items) visit(v);
    for (long r = a.array->HeldRows(); r < a.array->rows; ++r)
      for (const vb::Variant& v : a.array->tail) visit(v);
  } else if (a.isRef) {
    cx.cells.ForEachValue(a.ref.sheet, a.ref.area, [&](long, long, const vb::Variant& v) { visit(v); });
  }
}

void ForEachRun(const Value& v, const Context& cx, const std::function<bool(const vb::Variant&, long long)>& visit) {
  if (v.IsArray()) {
    const Array& a = *v.array;
    for (const vb::Variant& item : a.items)
      if (!visit(item, 1)) return;
    const long long tailRows = a.rows - a.HeldRows();
    if (tailRows <= 0) return;
    if (a.cols == 1) {
      visit(a.tail.front(), tailRows);
      return;
    }
    for (long long r = 0; r < tailRows; ++r)
      for (const vb::Variant& item : a.tail)
        if (!visit(item, 1)) return;
    return;
  }
  if (!v.isRef) {
    visit(v.missing ? vb::Variant() : v.scalar, 1);
    return;
  }
  const Area& a = v.ref.area;
  const long long cols = a.Columns();
  long long next = 0;  // the place after the last one visited
  bool more = true;
  cx.cells.ForEachValue(v.ref.sheet, a, [&](long row, long col, const vb::Variant& value) {
    if (!more) return;
    const long long place = (row - a.row1) * cols + (col - a.col1);
    if (place > next) more = visit(vb::Variant(), place - next);
    more = more && visit(value, 1);
    next = place + 1;
  });
  if (more && next < a.Count()) visit(vb::Variant(), a.Count() - next);
}

int ForEachNumber(const Args& args, const Context& cx, const std::function<void(double)>& fn, Take take) {
  for (const Value& a : args) {
    if (a.missing) continue;
    int err = 0;
    if (a.isRef || a.IsArray()) {
      ForEachItem(a, cx, [&](const vb::Variant& v) {
        if (err) return;
        if (v.IsError()) err = v.AsErrorCode();
        else if (v.IsNumber() || v.IsDate()) fn(v.NumberOrZero());
        else if (take == Take::NumbersTextZero && v.IsBool()) fn(v.AsBool() ? 1 : 0);
        else if (take == Take::NumbersTextZero && v.IsString()) fn(0);
      });
    } else {
      double x = 0;
      if (ToNumber(a.scalar, cx, x, err)) fn(x);
    }
    if (err) return err;
  }
  return 0;
}

bool NumbersOf(const Args& args, const Context& cx, std::vector<double>& out, int& err, Take take) {
  err = ForEachNumber(args, cx, [&](double x) { out.push_back(x); }, take);
  return err == 0;
}

bool ChargeGrid(const Value& v, const Context& cx, int& err) {
  if (!v.isRef || ChargeItems(static_cast<long long>(v.ref.area.Rows()) * v.ref.area.Columns(), cx)) return true;
  err = kErrNum;
  return false;
}

bool ReadGrid(const Value& v, const Context& cx, Grid& out, int& err, bool charge) {
  out = Grid();
  if (v.IsArray()) {
    const Array& a = *v.array;
    if (!a.tail.empty() && !ChargeItems(static_cast<long long>(a.rows - a.HeldRows()) * a.cols, cx)) {
      err = kErrNum;
      return false;
    }
    out.rows = a.rows;
    out.cols = a.cols;
    out.items = a.tail.empty() ? a.items : a.Expanded();
    return true;
  }
  if (!v.isRef) {
    out.rows = out.cols = 1;
    out.items.push_back(v.missing ? vb::Variant() : v.scalar);
    return true;
  }
  const Area& a = v.ref.area;
  if (charge && !ChargeGrid(v, cx, err)) return false;
  out.rows = a.Rows();
  out.cols = a.Columns();
  out.items.assign(static_cast<std::size_t>(out.rows * out.cols), vb::Variant());
  cx.cells.ForEachValue(v.ref.sheet, a, [&](long row, long col, const vb::Variant& value) {
    out.At(row - a.row1, col - a.col1) = value;
  });
  return true;
}

Value GridResult(Grid grid) {
  if (grid.rows == 1 && grid.cols == 1) return Value::Of(grid.items.front());
  auto array = std::make_shared<Array>();
  array->rows = grid.rows;
  array->cols = grid.cols;
  array->items = std::move(grid.items);
  return Value::Of(std::shared_ptr<const Array>(std::move(array)));
}

Value Shaped(Grid grid) {
  if (grid.rows < 1 || grid.cols < 1) return Error(kErrCalc);
  return GridResult(std::move(grid));
}

bool NewGrid(long long rows, long long cols, const vb::Variant& with, const Context& cx, Grid& out) {
  if (rows < 0 || cols < 0 || rows > kMaxRows || cols > kMaxColumns || !ChargeItems(rows * cols, cx)) return false;
  out.rows = static_cast<long>(rows);
  out.cols = static_cast<long>(cols);
  out.items.assign(static_cast<std::size_t>(rows * cols), with);
  return true;
}

vb::Variant PadArg(const Args& a, std::size_t i, const Context& cx) {
  return Given(a, i) ? ArgValue(a, i, cx) : Err(kErrNA);
}

bool NumberArgs(const Args& a, const Context& cx, std::span<double> out, int& err) {
  for (std::size_t i = 0; i < out.size(); ++i)
    if (!NumberArg(a, i, cx, out[i], out[i], err)) return false;
  return true;
}

vb::Variant ItemAt(const Value& v, long r, long c, const Context& cx) {
  if (v.IsArray()) return r < v.array->rows && c < v.array->cols ? v.array->At(r, c) : Err(kErrNA);
  if (v.isRef) {
    const long row = v.ref.area.row1 + r, col = v.ref.area.col1 + c;
    if (row > kMaxRows || col > kMaxColumns) return vb::Variant();
    return cx.cells.Value(v.ref.sheet, row, col);
  }
  return v.missing ? vb::Variant() : v.scalar;
}

Value InShapeFrom(const Value& v, long rows, long cols) {
  Value r = v;
  r.ref.area.row2 = std::min<long>(r.ref.area.row1 + rows - 1, kMaxRows);
  r.ref.area.col2 = std::min<long>(r.ref.area.col1 + cols - 1, kMaxColumns);
  return r;
}

void ShapeOf(const Value& v, long& rows, long& cols) {
  rows = v.IsArray() ? v.array->rows : v.isRef ? v.ref.area.Rows() : 1;
  cols = v.IsArray() ? v.array->cols : v.isRef ? v.ref.area.Columns() : 1;
}

double RoundHalfAway(double x, double digits) {
  const double p = std::pow(10.0, std::trunc(digits));
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", x * p);
  return std::round(std::strtod(buf, nullptr)) / p;
}

double CleanQuotient(double x) { return FifteenDigits(x); }

bool SerialOfText(std::string_view text, const Context& cx, double& out) {
  return ReadTextNumber(text, Dates1904(cx), out) == TextNumber::DateTime;
}

bool SerialArg(const Args& a, std::size_t i, const Context& cx, double fallback, double& out, int& err) {
  if (!NumberArg(a, i, cx, fallback, out, err)) return false;
  if (out < 0) {
    err = kErrNum;
    return false;
  }
  return true;
}

bool NumberGrid(const Value& v, const Context& cx, Grid& grid, std::vector<double>& out, int& err) {
  if (!ReadGrid(v, cx, grid, err)) return false;
  out.clear();
  for (const vb::Variant& item : grid.items) {
    if (item.IsError()) {
      err = item.AsErrorCode();
      return false;
    }
    if (!item.IsNumber() && !item.IsDate()) {
      err = kErrValue;
      return false;
    }
    out.push_back(item.NumberOrZero());
  }
  return true;
}

bool Dates1904(const Context& cx) { return cx.cells.Dates1904(); }

namespace {

// Days from 1970-01-01 of a day of the proleptic Gregorian calendar (Howard Hinnant's algorithm).
long long DaysFromCivil(long long y, long long m, long long d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const long long kDay1899_12_31 = DaysFromCivil(1899, 12, 31);
const long long kDay1904_01_01 = DaysFromCivil(1904, 1, 1);
constexpr double kLastSerial1900 = 2958465;  // 9999-12-31

}  // namespace

bool SerialOfDay(long long year, long long month, long long day, const Context& cx, double& out) {
  year += (month - 1 >= 0 ? (month - 1) / 12 : (month - 12) / 12);
  month = ((month - 1) % 12 + 12) % 12 + 1;
  // Days past the month's first count on from its serial, so that in the 1900 count, which holds a
  // 29 February 1900 that never was, DATE(1900,2,29) is that day and every later one is one further.
  const long long first = DaysFromCivil(year, month, 1);
  long long serial = 0;
  if (Dates1904(cx)) {
    serial = first - kDay1904_01_01;
  } else {
    serial = first - kDay1899_12_31;
    if (serial >= 60) ++serial;
  }
  serial += day - 1;
  if (serial < 0 || serial > kLastSerial1900) return false;
  out = static_cast<double>(serial);
  return true;
}

bool DayOfSerial(double serial, const Context& cx, int& year, int& month, int& day) {
  if (!(serial >= 0) || serial >= kLastSerial1900 + 1) return false;
  long long s = static_cast<long long>(std::floor(serial));
  if (Dates1904(cx)) {
    if (s > kLastSerial1900 - 1462) return false;
    CivilFromDays(kDay1904_01_01 + s, year, month, day);
    return true;
  }
  if (s == 0) {  // 1900-01-00, as the 1900 count shows serial 0
    year = 1900, month = 1, day = 0;
    return true;
  }
  if (s == 60) {
    year = 1900, month = 2, day = 29;
    return true;
  }
  if (s > 60) --s;
  CivilFromDays(kDay1899_12_31 + s, year, month, day);
  return true;
}

namespace {

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

// Days between two days of 30-day months: the US rule moves the last day of February and the 31st
// to the 30th, the European one only the 31st.
double Days360(int y1, int m1, int d1, int y2, int m2, int d2, bool us) {
  if (us) {
    const bool lastFeb1 = m1 == 2 && d1 == DaysInMonth(y1, 2), lastFeb2 = m2 == 2 && d2 == DaysInMonth(y2, 2);
    if (lastFeb1 && lastFeb2) d2 = 30;
    if (lastFeb1) d1 = 30;
    if (d2 == 31 && d1 >= 30) d2 = 30;
    if (d1 == 31) d1 = 30;
  } else {
    if (d1 == 31) d1 = 30;
    if (d2 == 31) d2 = 30;
  }
  return 360.0 * (y2 - y1) + 30.0 * (m2 - m1) + (d2 - d1);
}

}  // namespace

bool DaysByBasis(double from, double to, int basis, const Context& cx, double& out) {
  int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
  if (!DayOfSerial(from, cx, y1, m1, d1) || !DayOfSerial(to, cx, y2, m2, d2)) return false;
  out = basis == 0 || basis == 4 ? Days360(y1, m1, d1, y2, m2, d2, basis == 0) : std::floor(to) - std::floor(from);
  return true;
}

bool YearFraction(double from, double to, int basis, const Context& cx, double& out) {
  if (from > to) std::swap(from, to);
  double days = 0;
  if (!DaysByBasis(from, to, basis, cx, days)) return false;
  if (basis != 1) {
    out = days / (basis == 3 ? 365.0 : 360.0);
    return true;
  }
  // Actual/actual: the days over the length of the year they fall in, or, over more than a year,
  // over the average length of the years they touch.
  int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
  DayOfSerial(from, cx, y1, m1, d1);
  DayOfSerial(to, cx, y2, m2, d2);
  double length = 365;
  const bool withinYear = y1 == y2 || (y2 == y1 + 1 && (m1 > m2 || (m1 == m2 && d1 >= d2)));
  if (withinYear) {
    const bool leapDay = (y1 == y2 && LeapYear(y1)) ||
                         (LeapYear(y1) && (m1 < 2 || (m1 == 2 && d1 <= 29))) ||
                         (LeapYear(y2) && (m2 > 2 || (m2 == 2 && d2 == 29)));
    length = leapDay ? 366 : 365;
  } else {
    double total = 0;
    for (int y = y1; y <= y2; ++y) total += LeapYear(y) ? 366 : 365;
    length = total / (y2 - y1 + 1);
  }
  out = days / length;
  return true;
}

std::string AddressPrefix(const std::string& sheet) {
  const std::size_t close = sheet.find(']');
  if (sheet.starts_with('[') && close != std::string::npos && close + 1 < sheet.size()) {
    const std::string name = sheet.substr(close + 1);
    if (SheetPrefix(name) == name + "!") return sheet + "!";
  }
  return SheetPrefix(sheet);
}

bool MeetsGoneReference(std::string_view function, const Args& args) {
  static constexpr std::string_view kSeeErrors[] = {
      "AGGREGATE", "CHOOSE",  "COUNT",   "COUNTA",    "ERROR.TYPE", "IF",     "IFERROR", "IFNA",  "IFS",
      "ISBLANK",   "ISERR",   "ISERROR", "ISLOGICAL", "ISNA",       "ISNONTEXT", "ISNUMBER", "ISREF", "ISTEXT",
      "LAMBDA",    "LET",     "SWITCH",  "TYPE"};
  for (std::string_view name : kSeeErrors)
    if (function == name) return false;
  for (const Value& v : args)
    if (!v.missing && !v.isRef && !v.IsArray() && v.scalar.IsError() && v.scalar.AsErrorCode() == kErrRef) return true;
  return false;
}

}  // namespace xl::formula


// Date and time functions, in the workbook's day count (from 1900, with its 29 February 1900, or
// from 1904).
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/system/clock.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/functions/arguments.h"

namespace xl::formula {
namespace {

struct Day {
  int year = 0, month = 0, day = 0;
};

// A date argument cut to its day, and the day's year, month and day; false with #NUM! for a serial
// outside the count.
bool DayArg(const Args& a, std::size_t i, const Context& cx, double& serial, Day& d, int& err) {
  if (!SerialArg(a, i, cx, 0, serial, err)) return false;
  serial = std::floor(serial);
  if (!DayOfSerial(serial, cx, d.year, d.month, d.day)) {
    err = kErrNum;
    return false;
  }
  return true;
}

// The serial of a day; #NUM! (false) when it falls outside the count.
bool Serial(long long year, long long month, long long day, const Context& cx, double& out, int& err) {
  if (SerialOfDay(year, month, day, cx, out)) return true;
  err = kErrNum;
  return false;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}
bool IsLeapYear(int year) { return DaysInMonth(year, 2) == 29; }

// The day of the week of a serial, 0 for Sunday to 6 for Saturday (the 1900 count takes serial 1 for
// a Sunday, as its false 29 February makes the days before March 1900 one off).
int WeekdayIndex(double serial, const Context& cx) {
  const long long s = static_cast<long long>(std::floor(serial));
  return static_cast<int>((s + (Dates1904(cx) ? 5 : 6)) % 7);
}

Value Date(const Args& a, const Context& cx) {
  long long y = 0, m = 0, d = 0;
  int err = 0;
  if (!WholeArg(a, 0, cx, 0, y, err) || !WholeArg(a, 1, cx, 0, m, err) || !WholeArg(a, 2, cx, 0, d, err))
    return Error(err);
  if (y < 0 || y >= 10000) return Error(kErrNum);
  if (y < 1900) y += 1900;
  double serial = 0;
  if (!Serial(y, m, d, cx, serial, err)) return Error(err);
  return Value::Of(serial);
}

Value Time(const Args& a, const Context& cx) {
  long long h = 0, m = 0, s = 0;
  int err = 0;
  if (!WholeArg(a, 0, cx, 0, h, err) || !WholeArg(a, 1, cx, 0, m, err) || !WholeArg(a, 2, cx, 0, s, err))
    return Error(err);
  if (h > 32767 || m > 32767 || s > 32767) return Error(kErrNum);
  const long long seconds = h * 3600 + m * 60 + s;
  if (seconds < 0) return Error(kErrNum);
  return Value::Of(static_cast<double>(seconds % 86400) / 86400);
}

// The clock's date and time in the workbook's count.
double ClockSerial(const Context& cx) {
  const double now = sys::Clock::Instance().Now();  // counted from 1899-12-30
  return Dates1904(cx) ? now - 1462 : now;
}
Value Now(const Args&, const Context& cx) { return Value::Of(ClockSerial(cx)); }
Value Today(const Args&, const Context& cx) { return Value::Of(std::floor(ClockSerial(cx))); }

// YEAR, MONTH and DAY.
template <int Day::*part>
Value DatePart(const Args& a, const Context& cx) {
  double serial = 0;
  Day d;
  int err = 0;
  if (!DayArg(a, 0, cx, serial, d, err)) return Error(err);
  return Value::Of(static_cast<double>(d.*part));
}

// HOUR, MINUTE and SECOND of the time of day, to the nearest second.
template <int unit, int modulo>
Value TimePart(const Args& a, const Context& cx) {
  double x = 0;
  int err = 0;
  if (!SerialArg(a, 0, cx, 0, x, err)) return Error(err);
  const long long seconds = std::llround((x - std::floor(x)) * 86400) % 86400;
  return Value::Of(static_cast<double>(seconds / unit % modulo));
}

// WEEKDAY: 1 (Sunday) to 7 by default; the kind of count picks the first day and whether it is 0.
Value Weekday(const Args& a, const Context& cx) {
  double serial = 0;
  long long kind = 1;
  int err = 0;
  if (!SerialArg(a, 0, cx, 0, serial, err) || !WholeArg(a, 1, cx, 1, kind, err)) return Error(err);
  const int index = WeekdayIndex(serial, cx);  // 0 Sunday
  int first = 0, base = 1;                      // the day counted as base
  if (kind == 1 || kind == 17) first = 0;
  else if (kind == 2 || kind == 11) first = 1;
  else if (kind == 3) first = 1, base = 0;
  else if (kind >= 12 && kind <= 16) first = static_cast<int>(kind - 10);
  else return Error(kErrNum);
  return Value::Of(static_cast<double>((index - first + 7) % 7 + base));
}

// The ISO week of a serial: weeks start on Monday, the first holds the year's first Thursday.
bool IsoWeek(double serial, const Context& cx, double& week, int& err) {
  const int monday0 = (WeekdayIndex(serial, cx) + 6) % 7;  // 0 Monday
  const double thursday = std::floor(serial) - monday0 + 3;
  Day d;
  double jan1 = 0;
  if (thursday < (Dates1904(cx) ? 0 : 1)) {
    jan1 = Dates1904(cx) ? -365 : -364;  // the week's Thursday falls in the year before the count
  } else if (!DayOfSerial(thursday, cx, d.year, d.month, d.day) || !Serial(d.year, 1, 1, cx, jan1, err)) {
    err = kErrNum;
    return false;
  }
  week = std::floor((thursday - jan1) / 7) + 1;
  return true;
}

Value IsoWeekNum(const Args& a, const Context& cx) {
  double serial = 0, week = 0;
  Day d;
  int err = 0;
  if (!DayArg(a, 0, cx, serial, d, err) || !IsoWeek(serial, cx, week, err)) return Error(err);
  return Value::Of(week);
}

// WEEKNUM: the week of the year, the week of 1 January being the first; weeks start on Sunday by
// default, and 21 asks for the ISO week.
Value WeekNum(const Args& a, const Context& cx) {
  double serial = 0, jan1 = 0;
  long long kind = 1;
  Day d;
  int err = 0;
  if (!DayArg(a, 0, cx, serial, d, err) || !WholeArg(a, 1, cx, 1, kind, err)) return Error(err);
  if (kind == 21) {
    double week = 0;
    return IsoWeek(serial, cx, week, err) ? Value::Of(week) : Error(err);
  }
  int first = 0;
  if (kind == 1 || kind == 17) first = 0;
  else if (kind == 2 || kind == 11) first = 1;
  else if (kind >= 12 && kind <= 16) first = static_cast<int>(kind - 10);
  else return Error(kErrNum);
  if (!Serial(d.year, 1, 1, cx, jan1, err)) return Error(err);
  const int offset = (WeekdayIndex(jan1, cx) - first + 7) % 7;
  return Value::Of(std::floor((serial - jan1 + offset) / 7) + 1);
}

// EDATE and EOMONTH: the same day (the month's last when it has fewer days) or the last day, a
// number of months on.
template <bool monthEnd>
Value MonthsOn(const Args& a, const Context& cx) {
  double serial = 0, out = 0;
  long long months = 0;
  Day d;
  int err = 0;
  if (!DayArg(a, 0, cx, serial, d, err) || !WholeArg(a, 1, cx, 0, months, err)) return Error(err);
  const long long total = d.year * 12LL + (d.month - 1) + months;
  const long long year = total >= 0 ? total / 12 : -1, month = total % 12 + 1;
  // The day must fall in the count, which starts on 1900-01-01 (serial 0, "1900-01-00", is no day
  // a month can end on).
  if (year < 1900 || year > 9999) return Error(kErrNum);
  const int last = DaysInMonth(static_cast<int>(year), static_cast<int>(month));
  if (!Serial(year, month, monthEnd ? last : std::min(d.day, last), cx, out, err)) return Error(err);
  return Value::Of(out);
}

Value DateDif(const Args& a, const Context& cx) {
  double s1 = 0, s2 = 0;
  Day d1, d2;
  std::string unit;
  int err = 0;
  if (!DayArg(a, 0, cx, s1, d1, err) || !DayArg(a, 1, cx, s2, d2, err) || !TextArg(a, 2, cx, unit, err))
    return Error(err);
  if (s1 > s2) return Error(kErrNum);
  unit = vb::AsciiUpper(unit);
  const int months = (d2.year - d1.year) * 12 + d2.month - d1.month - (d2.day < d1.day ? 1 : 0);
  if (unit == "D") return Value::Of(s2 - s1);
  if (unit == "M") return Value::Of(static_cast<double>(months));
  if (unit == "Y") return Value::Of(static_cast<double>(months / 12));
  if (unit == "YM") return Value::Of(static_cast<double>(months % 12));
  if (unit == "MD") {
    if (d2.day >= d1.day) return Value::Of(static_cast<double>(d2.day - d1.day));
    const int prevMonth = d2.month == 1 ? 12 : d2.month - 1, prevYear = d2.month == 1 ? d2.year - 1 : d2.year;
    return Value::Of(static_cast<double>(DaysInMonth(prevYear, prevMonth) - d1.day + d2.day));
  }
  if (unit == "YD") {
    const bool before = d2.month < d1.month || (d2.month == d1.month && d2.day < d1.day);
    double from = 0;
    if (!Serial(before ? d2.year - 1 : d2.year, d1.month, d1.day, cx, from, err)) return Error(err);
    return Value::Of(s2 - from);
  }
  return Error(kErrNum);
}

// DATEVALUE and TIMEVALUE: the day and the time of day of a date or time text.
template <bool day>
Value FromText(const Args& a, const Context& cx) {
  const vb::Variant v = ArgValue(a, 0, cx);
  if (v.IsError()) return Value::Of(v);
  double serial = 0;
  if (!v.IsString() || !SerialOfText(v.AsString(), cx, serial)) return Error(kErrValue);
  return Value::Of(day ? std::floor(serial) : serial - std::floor(serial));
}

Value Days(const Args& a, const Context& cx) {
  double end = 0, start = 0;
  int err = 0;
  if (!SerialArg(a, 0, cx, 0, end, err) || !SerialArg(a, 1, cx, 0, start, err)) return Error(err);
  return Value::Of(end - start);
}

bool LastOfFebruary(const Day& d) { return d.month == 2 && d.day == DaysInMonth(d.year, 2); }

// Days between two days counted as 30 to a month: the US rule (the last of February and the 31st
// start as the 30th) or the European one (every 31st is the 30th).
double Days360Between(Day d1, Day d2, bool european) {
  if (european) {
    d1.day = std::min(d1.day, 30);
    d2.day = std::min(d2.day, 30);
  } else {
    if (d1.day == 31 || LastOfFebruary(d1)) d1.day = 30;
    if (d2.day == 31 && d1.day >= 30) d2.day = 30;
  }
  return (d2.year - d1.year) * 360.0 + (d2.month - d1.month) * 30.0 + (d2.day - d1.day);
}

Value Days360(const Args& a, const Context& cx) {
  double s1 = 0, s2 = 0;
  Day d1, d2;
  bool european = false;
  int err = 0;
  if (!DayArg(a, 0, cx, s1, d1, err) || !DayArg(a, 1, cx, s2, d2, err) || !BoolArg(a, 2, cx, false, european, err))
    return Error(err);
  return Value::Of(Days360Between(d1, d2, european));
}

// The days of the week that are weekend days (index 0 Sunday), as the .INTL functions name them: a
// number 1 to 7 (two days: 1 Saturday and Sunday, 2 Sunday and Monday, …), 11 to 17 (one day: 11
// Sunday, 12 Monday, …), or seven 0s and 1s from Monday on. False with #NUM! or #VALUE!. A week of
// weekend days alone has no working days.
bool ReadWeekend(const Args& a, std::size_t i, const Context& cx, bool weekend[7], int& err) {
  std::fill(weekend, weekend + 7, false);
  const vb::Variant v = ArgValue(a, i, cx);
  if (!Given(a, i) || v.IsEmpty()) {
    weekend[0] = weekend[6] = true;
    return true;
  }
  if (v.IsString()) {
    const std::string& s = v.AsString();
    if (s.size() != 7 || s.find_first_not_of("01") != std::string::npos) {
      err = kErrValue;
      return false;
    }
    for (int k = 0; k < 7; ++k) weekend[(k + 1) % 7] = s[static_cast<std::size_t>(k)] == '1';
    return true;
  }
  double x = 0;
  if (!ToNumber(v, cx, x, err)) return false;
  const long long n = static_cast<long long>(x);
  if (n >= 1 && n <= 7) {
    weekend[(n + 5) % 7] = weekend[(n + 6) % 7] = true;  // 1: Saturday (6) and Sunday (0)
    return true;
  }
  if (n >= 11 && n <= 17) {
    weekend[n - 11] = true;
    return true;
  }
  err = kErrNum;
  return false;
}

// The holidays of an argument, as whole serials, sorted.
bool ReadHolidays(const Args& a, std::size_t i, const Context& cx, std::vector<double>& out, int& err) {
  out.clear();
  if (!Given(a, i)) return true;
  auto add = [&](const vb::Variant& v) {
    if (err || v.IsEmpty()) return;
    double x = 0;
    if (v.IsString() ? !SerialOfText(v.AsString(), cx, x) : !ToNumber(v, cx, x, err)) {
      if (!err) err = kErrValue;
      return;
    }
    out.push_back(std::floor(x));
  };
  // A range's cells that hold something: a whole column of holidays costs what it holds.
  if (a[i].isRef || a[i].IsArray()) ForEachItem(a[i], cx, add);
  else add(Scalar(a[i], cx));
  if (err) return false;
  std::sort(out.begin(), out.end());
  return true;
}

bool IsWorkday(double serial, const bool weekend[7], const std::vector<double>& holidays, const Context& cx) {
  return !weekend[WeekdayIndex(serial, cx)] && !std::binary_search(holidays.begin(), holidays.end(), serial);
}

// A day argument that must fall in the count (to 9999-12-31); false with #NUM! past it.
bool DayInCount(const Args& a, std::size_t i, const Context& cx, double& serial, int& err) {
  Day d;
  return DayArg(a, i, cx, serial, d, err);
}

// NETWORKDAYS and NETWORKDAYS.INTL: the working days from one day to another, both counted
// (negative when the second comes first): the whole weeks between them at once, the days left one
// by one, less the holidays among them that fall on working days.
template <bool intl>
Value NetworkDays(const Args& a, const Context& cx) {
  double s1 = 0, s2 = 0;
  bool weekend[7];
  std::vector<double> holidays;
  int err = 0;
  if (!DayInCount(a, 0, cx, s1, err) || !DayInCount(a, 1, cx, s2, err)) return Error(err);
  if (!(intl ? ReadWeekend(a, 2, cx, weekend, err) : ReadWeekend({}, 0, cx, weekend, err)) ||
      !ReadHolidays(a, intl ? 3 : 2, cx, holidays, err))
    return Error(err);
  const double sign = s2 < s1 ? -1 : 1;
  if (s2 < s1) std::swap(s1, s2);
  const double weeks = std::floor((s2 - s1 + 1) / 7);
  double count = weeks * static_cast<double>(std::count(weekend, weekend + 7, false));
  for (double s = s1 + 7 * weeks; s <= s2; ++s) count += !weekend[WeekdayIndex(s, cx)];
  holidays.erase(std::unique(holidays.begin(), holidays.end()), holidays.end());
  for (double h : holidays) count -= h >= s1 && h <= s2 && !weekend[WeekdayIndex(h, cx)];
  return Value::Of(sign * count);
}

// WORKDAY and WORKDAY.INTL: the working day a number of working days on (or back).
template <bool intl>
Value Workday(const Args& a, const Context& cx) {
  double start = 0;
  long long days = 0;
  bool weekend[7];
  std::vector<double> holidays;
  int err = 0;
  if (!DayInCount(a, 0, cx, start, err) || !WholeArg(a, 1, cx, 0, days, err)) return Error(err);
  if (!(intl ? ReadWeekend(a, 2, cx, weekend, err) : ReadWeekend({}, 0, cx, weekend, err)) ||
      !ReadHolidays(a, intl ? 3 : 2, cx, holidays, err))
    return Error(err);
  if (std::all_of(weekend, weekend + 7, [](bool w) { return w; })) return Error(kErrValue);
  double s = std::floor(start);
  const double step = days < 0 ? -1 : 1;
  constexpr double kLast = 2958465;
  for (long long left = std::llabs(days); left > 0;) {
    s += step;
    if (s < 0 || s > kLast) return Error(kErrNum);
    if (IsWorkday(s, weekend, holidays, cx)) --left;
  }
  return Value::Of(s);
}

// YEARFRAC: the part of a year between two days by a basis: 0 US 30/360, 1 actual days over the
// years' actual length, 2 actual/360, 3 actual/365, 4 European 30/360.
Value YearFrac(const Args& a, const Context& cx) {
  double s1 = 0, s2 = 0;
  long long basis = 0;
  Day d1, d2;
  int err = 0;
  if (!DayArg(a, 0, cx, s1, d1, err) || !DayArg(a, 1, cx, s2, d2, err) || !WholeArg(a, 2, cx, 0, basis, err))
    return Error(err);
  if (basis < 0 || basis > 4) return Error(kErrNum);
  if (s1 > s2) std::swap(s1, s2), std::swap(d1, d2);
  const double days = s2 - s1;
  switch (basis) {
    case 0: {
      Day x = d1, y = d2;
      if (x.day == 31 && y.day == 31) x.day = y.day = 30;
      else if (x.day == 31) x.day = 30;
      else if (x.day == 30 && y.day == 31) y.day = 30;
      else if (LastOfFebruary(x) && LastOfFebruary(y)) x.day = y.day = 30;
      else if (LastOfFebruary(x)) x.day = 30;
      return Value::Of(((y.year - x.year) * 360.0 + (y.month - x.month) * 30.0 + (y.day - x.day)) / 360);
    }
    case 2: return Value::Of(days / 360);
    case 3: return Value::Of(days / 365);
    case 4: return Value::Of(Days360Between(d1, d2, true) / 360);
    default: break;
  }
  const bool withinAYear = d1.year == d2.year || (d2.year == d1.year + 1 && (d1.month > d2.month ||
                                                                             (d1.month == d2.month && d1.day >= d2.day)));
  if (withinAYear) {
    bool leap = false;
    if (d1.year == d2.year) {
      leap = IsLeapYear(d1.year);
    } else {
      // Whether a 29 February lies between the two days.
      leap = (IsLeapYear(d1.year) && (d1.month < 3)) || (IsLeapYear(d2.year) && (d2.month > 2 || (d2.month == 2 && d2.day == 29)));
    }
    return Value::Of(days / (leap ? 366 : 365));
  }
  double first = 0, last = 0;
  if (!Serial(d1.year, 1, 1, cx, first, err) || !Serial(d2.year + 1, 1, 1, cx, last, err)) return Error(err);
  return Value::Of(days / ((last - first) / (d2.year - d1.year + 1)));
}

const FunctionSpec kFunctions[] = {
    {"DATE", Date, 3, 3, true},
    {"TIME", Time, 3, 3, true},
    {"NOW", Now, 0, 0, false, true},
    {"TODAY", Today, 0, 0, false, true},
    {"YEAR", DatePart<&Day::year>, 1, 1, true},
    {"MONTH", DatePart<&Day::month>, 1, 1, true},
    {"DAY", DatePart<&Day::day>, 1, 1, true},
    {"HOUR", TimePart<3600, 24>, 1, 1, true},
    {"MINUTE", TimePart<60, 60>, 1, 1, true},
    {"SECOND", TimePart<1, 60>, 1, 1, true},
    {"WEEKDAY", Weekday, 1, 2, true},
    {"WEEKNUM", WeekNum, 1, 2, true},
    {"ISOWEEKNUM", IsoWeekNum, 1, 1, true},
    {"EDATE", MonthsOn<false>, 2, 2, true},
    {"EOMONTH", MonthsOn<true>, 2, 2, true},
    {"DATEDIF", DateDif, 3, 3, true},
    {"DATEVALUE", FromText<true>, 1, 1, true},
    {"TIMEVALUE", FromText<false>, 1, 1, true},
    {"DAYS", Days, 2, 2, true},
    {"DAYS360", Days360, 2, 3, true},
    {"NETWORKDAYS", NetworkDays<false>, 2, 3},
    {"NETWORKDAYS.INTL", NetworkDays<true>, 2, 4},
    {"WORKDAY", Workday<false>, 2, 3},
    {"WORKDAY.INTL", Workday<true>, 2, 4},
    {"YEARFRAC", YearFrac, 2, 3, true},
};

}  // namespace

std::span<const FunctionSpec> DateTimeFunctions() { return kFunctions; }

}  // namespace xl::formula

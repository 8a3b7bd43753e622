/*
 * Does calendar arithmetic on date serials: whole days from 1899-12-30, with the time of day as
 * the fraction. Public functions that take a Variant turn it into a serial with ToDateSerial;
 * DaySecond then splits it into a day and a rounded second, and CivilFromDays turns the day into
 * year, month and day. SerialOfDay and SerialOfTime go the other way, and CombineDateTime joins
 * their results. Before the epoch the fraction still counts forward from midnight, so -1.25 is
 * 06:00 on day -1, and serials must not be added or subtracted as plain numbers.
 */
#include "platform/vb/dates.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/vb/convert.h"
#include "platform/vb/errors.h"
#include "platform/vb/strings.h"

namespace vb {
namespace {

// Days from 1970-01-01 to a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day comes last.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
  // negative years.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // (153 * n + 2) / 5 gives the days before the nth month from March: 0, 31, 61, 92 and so on.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same eras and March-based years.
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The quotients take the leap days out before the division by 365, so that 29 February, the last
  // day of its March-based year, does not spill into the next.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// -25569; adding it to a serial's day gives days from 1970-01-01, and subtracting it goes back.
const long long kEpoch = DaysFromCivil(1899, 12, 30);

// Rounds down where C++ division rounds toward zero: FloorDiv(-1, 12) is -1, not 0.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Whole days and whole seconds of the day, rounded to the nearest second. A serial outside the
// years 100 to 9999 is no date: it overflows (6), as converting it to a date does.
void DaySecond(double serial, long long& day, long long& second) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(serial > -657435.0 && serial < 2958466.0)) throw RuntimeError(kOverflow);
  // Truncation, not floor: -1.25 is day -1 with a quarter of a day after midnight.
  day = static_cast<long long>(std::trunc(serial));
  second = std::llround(std::fabs(serial - static_cast<double>(day)) * 86400.0);
  // 23:59:59.6 rounds to 86400 seconds, which is midnight of the following day, also for negative
  // days.
  if (second >= 86400) {
    second -= 86400;
    ++day;
  }
}

// System counts as Sunday; the other values are used as numbers on the Sunday = 1 scale of
// SundayWeekday.
int FirstDayNumber(FirstDayOfWeek firstDay) {
  return firstDay == FirstDayOfWeek::System ? 1 : static_cast<int>(firstDay);
}

// Weekday of a day serial with Sunday = 1.
int SundayWeekday(long long day) {
  // The remainder is negative for days before the epoch, hence the extra 7: day -1 gives 12 % 7 +
  // 1 = 6, a Friday.
  return static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;  // serial 0 (1899-12-30) was a Saturday
}

// The number of the week of the year that holds day, by the rules of firstDay and firstWeek.
int WeekOfYear(long long day, int firstDay, FirstWeekOfYear firstWeek) {
  int year, month, dom;
  CivilFromDays(day + kEpoch, year, month, dom);
  auto weekStart = [&](long long d) { return d - ((SundayWeekday(d) - firstDay + 7) % 7); };
  // First day of week 1 of year y. It may lie in the December before, unless the rule asks for a
  // full week.
  auto firstWeekStart = [&](int y) {
    const long long jan1 = DaysFromCivil(y, 1, 1) - kEpoch;
    long long start = weekStart(jan1);
    const long long daysInYear = start + 7 - jan1;  // days of January in that first week
    if (firstWeek == FirstWeekOfYear::FirstFourDays && daysInYear < 4) start += 7;
    if (firstWeek == FirstWeekOfYear::FirstFullWeek && start != jan1) start += 7;
    return start;
  };
  long long start = firstWeekStart(year);
  // Days ahead of week 1 belong to the last week of the previous year. Under FirstFourDays late
  // December can already be week 1 of the next: with Monday first, 2024-12-30 starts a week with
  // five days in 2025, so it gives 1.
  if (day < start) start = firstWeekStart(year - 1);
  else if (firstWeek == FirstWeekOfYear::FirstFourDays && day >= firstWeekStart(year + 1))
    start = firstWeekStart(year + 1);
  return static_cast<int>((weekStart(day) - start) / 7) + 1;
}

std::string Pad2(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

bool IntervalIs(std::string_view interval, std::string_view name) {
  return StrComp(Trim(interval), name, CompareMethod::Text) == 0;
}

}  // namespace

DateParts SplitDate(double serial) {
  long long day, second;
  DaySecond(serial, day, second);
  DateParts p;
  CivilFromDays(day + kEpoch, p.year, p.month, p.day);
  p.hour = static_cast<int>(second / 3600);
  p.minute = static_cast<int>(second / 60 % 60);
  p.second = static_cast<int>(second % 60);
  return p;
}

// Month and day may be out of range and carry over: month 0 of 2025 is December 2024, and day 0 is
// the last day of the month before.
double SerialOfDay(int year, int month, int day) {
  const long long m0 = static_cast<long long>(month) - 1;
  const long long y = year + FloorDiv(m0, 12);
  const unsigned m = static_cast<unsigned>(m0 - FloorDiv(m0, 12) * 12 + 1);
  return static_cast<double>(DaysFromCivil(y, m, 1) - kEpoch + day - 1);
}

double SerialOfTime(int hour, int minute, int second) {
  return (static_cast<double>(hour) * 3600 + minute * 60.0 + second) / 86400.0;
}

double CombineDateTime(double daySerial, double timeFraction) {
  // On a negative day the time is subtracted, to grow the fraction away from zero: day -2 at 06:00
  // is -2.25.
  return daySerial >= 0 ? daySerial + timeFraction : daySerial - timeFraction;
}

double DayPart(double serial) { return std::trunc(serial); }
double TimePart(double serial) { return std::fabs(serial - std::trunc(serial)); }

Variant DateSerial(int year, int month, int day) {
  // Two-digit years: 0 to 29 become 2000 to 2029, 30 to 99 become 1930 to 1999.
  if (year >= 0 && year < 30) year += 2000;
  else if (year >= 30 && year < 100) year += 1900;
  // The range is checked after the carry, so it is the resulting date that must lie within the
  // years 100 to 9999.
  const double serial = SerialOfDay(year, month, day);
  if (serial < -657434 || serial > 2958465) throw RuntimeError(kInvalidProcedureCall);
  return Variant::Date(serial);
}

// Parts may exceed their usual range: 25 hours give a serial just above 1. For -6 hours t is
// -0.25, split into day -1 and 0.75, which gives -1.75.
Variant TimeSerial(int hour, int minute, int second) {
  const double t = SerialOfTime(hour, minute, second);
  // A negative time counts back from midnight of 1899-12-30 the VB way.
  return Variant::Date(t >= 0 ? t : CombineDateTime(std::floor(t), t - std::floor(t)));
}

// These six read the time after rounding to the second, so 12:59:59.6 has hour 13 and minute 0.
int Year(const Variant& date) { return SplitDate(ToDateSerial(date)).year; }
int Month(const Variant& date) { return SplitDate(ToDateSerial(date)).month; }
int Day(const Variant& date) { return SplitDate(ToDateSerial(date)).day; }
int Hour(const Variant& date) { return SplitDate(ToDateSerial(date)).hour; }
int Minute(const Variant& date) { return SplitDate(ToDateSerial(date)).minute; }
int Second(const Variant& date) { return SplitDate(ToDateSerial(date)).second; }

int Weekday(const Variant& date, FirstDayOfWeek firstDay) {
  long long day, second;
  DaySecond(ToDateSerial(date), day, second);
  // With Monday first, a Sunday gives (1 - 2 + 7) % 7 + 1 = 7.
  return (SundayWeekday(day) - FirstDayNumber(firstDay) + 7) % 7 + 1;
}

Variant DateAdd(std::string_view interval, double number, const Variant& date) {
  const double serial = ToDateSerial(date);
  // A fractional count is cut toward zero: 1.9 adds 1 and -1.9 takes away 1.
  const long n = static_cast<long>(std::trunc(number));
  auto addMonths = [&](long months) {
    const DateParts p = SplitDate(serial);
    const double firstOfTarget = SerialOfDay(p.year, p.month + static_cast<int>(months), 1);
    const DateParts t = SplitDate(firstOfTarget);
    // Day 0 of the following month is the target month's last day; it caps the day, so 31 January
    // 2025 plus one month is 28 February.
    const int lastDay = SplitDate(SerialOfDay(t.year, t.month + 1, 0)).day;
    const double day = SerialOfDay(t.year, t.month, std::min(p.day, lastDay));
    return Variant::Date(CombineDateTime(day, TimePart(serial)));
  };
  auto addSeconds = [&](double seconds) {
    // Work on the straight time line, then go back to VB's day-and-fraction form.
    const double linear = DayPart(serial) + TimePart(serial) + seconds / 86400.0;
    // Floor keeps the fraction positive before the epoch: -1.25 plus 12 hours is -0.25 on the
    // straight line, so day -1 and 0.75, stored as -1.75.
    const double newDay = std::floor(linear);
    return Variant::Date(CombineDateTime(newDay, linear - newDay));
  };
  if (IntervalIs(interval, "yyyy")) return addMonths(n * 12);
  if (IntervalIs(interval, "q")) return addMonths(n * 3);
  if (IntervalIs(interval, "m")) return addMonths(n);
  // All three add plain days; "w" does not skip weekends.
  if (IntervalIs(interval, "d") || IntervalIs(interval, "y") || IntervalIs(interval, "w"))
    return addSeconds(static_cast<double>(n) * 86400);
  if (IntervalIs(interval, "ww")) return addSeconds(static_cast<double>(n) * 7 * 86400);
  if (IntervalIs(interval, "h")) return addSeconds(static_cast<double>(n) * 3600);
  if (IntervalIs(interval, "n")) return addSeconds(static_cast<double>(n) * 60);
  if (IntervalIs(interval, "s")) return addSeconds(static_cast<double>(n));
  throw RuntimeError(kInvalidProcedureCall);
}

// Apart from "w", counts the boundaries crossed, not the time elapsed: 31 December to 1 January is
// one "yyyy", and 10:59 to 11:00 is one "h". The result is negative when date2 is the earlier.
long DateDiff(std::string_view interval, const Variant& date1, const Variant& date2,
              FirstDayOfWeek firstDay, FirstWeekOfYear firstWeek) {
  (void)firstWeek;  // week boundaries do not depend on where week 1 starts
  long long day1, sec1, day2, sec2;
  DaySecond(ToDateSerial(date1), day1, sec1);
  DaySecond(ToDateSerial(date2), day2, sec2);
  const DateParts p1 = SplitDate(ToDateSerial(date1));
  const DateParts p2 = SplitDate(ToDateSerial(date2));
  const long long t1 = day1 * 86400 + sec1, t2 = day2 * 86400 + sec2;
  if (IntervalIs(interval, "yyyy")) return p2.year - p1.year;
  if (IntervalIs(interval, "q"))
    return (p2.year * 4 + (p2.month - 1) / 3) - (p1.year * 4 + (p1.month - 1) / 3);
  if (IntervalIs(interval, "m")) return (p2.year * 12 + p2.month) - (p1.year * 12 + p1.month);
  if (IntervalIs(interval, "d") || IntervalIs(interval, "y")) return static_cast<long>(day2 - day1);
  // Complete spans of seven days, whereas "ww" below counts week starts: Saturday to Sunday is 0
  // here but 1 there when weeks start on Sunday.
  if (IntervalIs(interval, "w")) return static_cast<long>((day2 - day1) / 7);
  if (IntervalIs(interval, "ww")) {
    const int first = FirstDayNumber(firstDay);
    auto weekStart = [&](long long d) { return d - ((SundayWeekday(d) - first + 7) % 7); };
    return static_cast<long>((weekStart(day2) - weekStart(day1)) / 7);
  }
  if (IntervalIs(interval, "h")) return static_cast<long>(FloorDiv(t2, 3600) - FloorDiv(t1, 3600));
  if (IntervalIs(interval, "n")) return static_cast<long>(FloorDiv(t2, 60) - FloorDiv(t1, 60));
  if (IntervalIs(interval, "s")) return static_cast<long>(t2 - t1);
  throw RuntimeError(kInvalidProcedureCall);
}

int DatePart(std::string_view interval, const Variant& date, FirstDayOfWeek firstDay,
             FirstWeekOfYear firstWeek) {
  const double serial = ToDateSerial(date);
  const DateParts p = SplitDate(serial);
  long long day, second;
  DaySecond(serial, day, second);
  if (IntervalIs(interval, "yyyy")) return p.year;
  if (IntervalIs(interval, "q")) return (p.month - 1) / 3 + 1;
  if (IntervalIs(interval, "m")) return p.month;
  // Uses the rounded day, which matches p.year even when the time rounds up into a new year.
  if (IntervalIs(interval, "y")) return static_cast<int>(day - static_cast<long long>(SerialOfDay(p.year, 1, 1))) + 1;
  if (IntervalIs(interval, "d")) return p.day;
  if (IntervalIs(interval, "w")) return Weekday(date, firstDay);
  if (IntervalIs(interval, "ww")) return WeekOfYear(day, FirstDayNumber(firstDay), firstWeek == FirstWeekOfYear::System ? FirstWeekOfYear::Jan1 : firstWeek);
  if (IntervalIs(interval, "h")) return p.hour;
  if (IntervalIs(interval, "n")) return p.minute;
  if (IntervalIs(interval, "s")) return p.second;
  throw RuntimeError(kInvalidProcedureCall);
}

std::string MonthName(int month, bool abbreviate) {
  static const std::array<const char*, 12> names = {"January", "February", "March",     "April",
                                                    "May",     "June",     "July",      "August",
                                                    "September", "October", "November", "December"};
  if (month < 1 || month > 12) throw RuntimeError(kInvalidProcedureCall);
  const std::string name = names[static_cast<std::size_t>(month - 1)];
  return abbreviate ? name.substr(0, 3) : name;
}

namespace {
std::size_t SundayIndex(int weekday, FirstDayOfWeek firstDay) {
  if (weekday < 1 || weekday > 7) throw RuntimeError(kInvalidProcedureCall);
  // Undoes Weekday's numbering, so both need the same firstDay: with Monday first, 7 gives (6 + 2
  // - 1) % 7 = 0, Sunday.
  return static_cast<std::size_t>((weekday - 1 + FirstDayNumber(firstDay) - 1) % 7);
}
}  // namespace

std::string WeekdayName(int weekday, bool abbreviate, FirstDayOfWeek firstDay) {
  static const std::array<const char*, 7> names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
  const std::string name = names[SundayIndex(weekday, firstDay)];
  return abbreviate ? name.substr(0, 3) : name;
}

std::string ChineseWeekdayName(int weekday, bool abbreviate, FirstDayOfWeek firstDay) {
  static const std::array<const char*, 7> names = {"日", "一", "二", "三", "四", "五", "六"};
  // Only the prefix is shortened, as the day itself is a single character.
  return std::string(abbreviate ? "周" : "星期") + names[SundayIndex(weekday, firstDay)];
}

std::string ShortDateText(double serial) {
  const DateParts p = SplitDate(serial);
  return std::to_string(p.year) + "/" + std::to_string(p.month) + "/" + std::to_string(p.day);
}

std::string LongDateText(double serial) {
  const DateParts p = SplitDate(serial);
  return std::to_string(p.year) + "年" + std::to_string(p.month) + "月" + std::to_string(p.day) + "日";
}

std::string LongTimeText(double serial) {
  const DateParts p = SplitDate(serial);
  return std::to_string(p.hour) + ":" + Pad2(p.minute) + ":" + Pad2(p.second);
}

std::string ShortTimeText(double serial) {
  const DateParts p = SplitDate(serial);
  // Seconds are dropped, not rounded: 13:04:59 gives "13:04".
  return Pad2(p.hour) + ":" + Pad2(p.minute);
}

std::string GeneralDateText(double serial) {
  long long day, second;
  DaySecond(serial, day, second);
  // Midnight is tested first, so serial 0 shows its date, "1899/12/30". Other times on day 0 show
  // without a date, and 45662.5 gives "2025/1/5 12:00:00".
  if (second == 0) return ShortDateText(serial);
  if (day == 0) return LongTimeText(serial);
  return ShortDateText(serial) + " " + LongTimeText(serial);
}

}  // namespace vb

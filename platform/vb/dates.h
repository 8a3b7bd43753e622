// VB dates: a serial number of days since 1899-12-30 with the time of day as the fraction (for a day
// before 1899-12-30 the fraction still counts forward from midnight: -1.25 is 1899-12-29 06:00).
// The functions that take a Variant accept what CDate accepts (a date, a serial number, a date text).
// The clock functions (Now, Date, Time, Timer) live in platform/system/vbtime.h.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace vb {

enum class FirstDayOfWeek { System = 0, Sunday = 1, Monday = 2, Tuesday = 3, Wednesday = 4,
                            Thursday = 5, Friday = 6, Saturday = 7 };
enum class FirstWeekOfYear { System = 0, Jan1 = 1, FirstFourDays = 2, FirstFullWeek = 3 };

// The broken-down parts of a serial.
struct DateParts {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};
DateParts SplitDate(double serial);
// The serial of a day (month and day may run over or under: month 13 is January of the next year,
// day 0 the last day of the month before) and of a time of day.
double SerialOfDay(int year, int month, int day);
double SerialOfTime(int hour, int minute, int second);
// The serial of day and time combined the VB way (a time is added to the day's midnight, also for
// days before 1899-12-30).
double CombineDateTime(double daySerial, double timeFraction);
// The day part (Int toward the earlier day) and the time-of-day part (0 ≤ t < 1) of a serial.
double DayPart(double serial);
double TimePart(double serial);

// DateSerial and TimeSerial as Date Variants. DateSerial takes two-digit years 0…29 as 2000…2029 and
// 30…99 as 1930…1999, as VB does.
Variant DateSerial(int year, int month, int day);
Variant TimeSerial(int hour, int minute, int second);

int Year(const Variant& date);
int Month(const Variant& date);
int Day(const Variant& date);
int Hour(const Variant& date);
int Minute(const Variant& date);
int Second(const Variant& date);
// Weekday: 1 for the first day of the week (Sunday by default) … 7.
int Weekday(const Variant& date, FirstDayOfWeek firstDay = FirstDayOfWeek::Sunday);

// DateAdd with the intervals "yyyy", "q", "m", "y"/"d"/"w" (days), "ww" (weeks), "h", "n", "s".
// Adding months keeps the day but not past the end of the target month (Jan 31 + 1 month = Feb 28/29).
// An unknown interval raises 5.
Variant DateAdd(std::string_view interval, double number, const Variant& date);
// DateDiff: how many interval boundaries lie between date1 and date2 (negative when date2 is earlier):
// "yyyy" counts year changes, "m" month changes, "d"/"y" days, "ww" weeks by firstDay, "w" whole
// weeks, "h"/"n"/"s" hour, minute and second changes.
long DateDiff(std::string_view interval, const Variant& date1, const Variant& date2,
              FirstDayOfWeek firstDay = FirstDayOfWeek::Sunday,
              FirstWeekOfYear firstWeek = FirstWeekOfYear::Jan1);
// DatePart with DateDiff's intervals and "q", "y" (day of the year), "w" (weekday), "ww" (week of year).
int DatePart(std::string_view interval, const Variant& date,
             FirstDayOfWeek firstDay = FirstDayOfWeek::Sunday,
             FirstWeekOfYear firstWeek = FirstWeekOfYear::Jan1);

// Names: MonthName in English ("January", abbreviated "Jan"), WeekdayName in English
// ("Sunday"/"Sun") and in Chinese ("星期日"/"周日"). weekday counts from firstDay as Weekday does.
std::string MonthName(int month, bool abbreviate = false);
std::string WeekdayName(int weekday, bool abbreviate = false,
                        FirstDayOfWeek firstDay = FirstDayOfWeek::Sunday);
std::string ChineseWeekdayName(int weekday, bool abbreviate = false,
                               FirstDayOfWeek firstDay = FirstDayOfWeek::Sunday);

// The date texts of the Chinese system: short date "2025/1/5", long date "2025年1月5日", long
// time "13:04:05", short time "13:04", and the general date CStr shows (date, date and time, or time).
std::string ShortDateText(double serial);
std::string LongDateText(double serial);
std::string LongTimeText(double serial);
std::string ShortTimeText(double serial);
std::string GeneralDateText(double serial);

}  // namespace vb

/*
 * Checks the VB date functions against serial numbers, in which day 0 is 1899-12-30 and the time
 * of day is a fraction of a day. D builds inputs from SerialOfDay and SerialOfTime, and many
 * results are compared as CStr text, so a change in CStr's date form fails these tests too.
 */
#include "platform/vb/dates.h"

#include <gtest/gtest.h>

#include "platform/vb/convert.h"
#include "platform/vb/errors.h"

namespace {

using vb::Variant;

// Adds the fraction to the whole day: noon on 2025-01-05 is 45662 + 0.5. The sum holds for dates
// from day 0 on; before it the time counts away from zero.
Variant D(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  return Variant::Date(vb::SerialOfDay(y, m, d) + vb::SerialOfTime(h, n, s));
}

TEST(Dates, SerialsAndTheirParts) {
  EXPECT_DOUBLE_EQ(vb::DateSerial(1899, 12, 30).AsDateSerial(), 0);
  EXPECT_DOUBLE_EQ(vb::DateSerial(1900, 1, 1).AsDateSerial(), 2);
  EXPECT_DOUBLE_EQ(vb::DateSerial(2025, 1, 5).AsDateSerial(), 45662);
  EXPECT_EQ(vb::CStr(vb::DateSerial(2025, 13, 1)), "2026/1/1");   // month runs over
  EXPECT_EQ(vb::CStr(vb::DateSerial(2025, 3, 0)), "2025/2/28");   // day 0: last of the month before
  EXPECT_EQ(vb::CStr(vb::DateSerial(25, 1, 5)), "2025/1/5");      // two-digit years
  EXPECT_EQ(vb::CStr(vb::DateSerial(99, 1, 5)), "1999/1/5");
  EXPECT_EQ(vb::CStr(vb::TimeSerial(13, 4, 5)), "13:04:05");
  EXPECT_EQ(vb::CStr(vb::TimeSerial(0, 90, 0)), "1:30:00");

  const Variant d = D(2025, 1, 5, 13, 4, 5);
  EXPECT_EQ(vb::Year(d), 2025);
  EXPECT_EQ(vb::Month(d), 1);
  EXPECT_EQ(vb::Day(d), 5);
  EXPECT_EQ(vb::Hour(d), 13);
  EXPECT_EQ(vb::Minute(d), 4);
  EXPECT_EQ(vb::Second(d), 5);
  EXPECT_EQ(vb::Weekday(d), 1);  // 2025-01-05 was a Sunday
  // With Monday as day 1, Sunday becomes the last day, 7.
  EXPECT_EQ(vb::Weekday(d, vb::FirstDayOfWeek::Monday), 7);
  // Day 0 was a Saturday, so a serial that is a multiple of 7 gives 7; 45662 leaves 1, a Sunday.
  EXPECT_EQ(vb::Weekday(D(1899, 12, 30)), 7);
  EXPECT_EQ(vb::Year("2024-2-29"), 2024);
  // 0.4 seconds beyond 10:00:59 must not carry into the next second.
  EXPECT_EQ(vb::Second(Variant::Date(vb::SerialOfTime(10, 0, 59) + 0.4 / 86400)), 59);
  EXPECT_THROW(vb::Year("x"), vb::RuntimeError);
}

// A month step keeps the day unless the target month is shorter, then takes its last day: January
// 31 gives February 28 or 29. CStr writes no time at midnight, so results without one also show
// that no fraction was left over.
TEST(Dates, DateAddKeepsMonthEnds) {
  const struct {
    const char* interval;
    double number;
    Variant from;
    const char* result;
  } cases[] = {
      {"d", 1, D(2024, 12, 31), "2025/1/1"},
      {"d", -1, D(2025, 3, 1), "2025/2/28"},
      {"m", 1, D(2025, 1, 31), "2025/2/28"},
      {"m", 1, D(2024, 1, 31), "2024/2/29"},
      {"m", -2, D(2025, 1, 15, 8, 30), "2024/11/15 8:30:00"},
      {"yyyy", 1, D(2024, 2, 29), "2025/2/28"},
      {"q", 1, D(2025, 1, 5), "2025/4/5"},
      {"ww", 2, D(2025, 1, 5), "2025/1/19"},
      {"h", 12, D(2025, 1, 5, 13), "2025/1/6 1:00:00"},
      {"n", -5, D(2025, 1, 5), "2025/1/4 23:55:00"},
      {"s", 3661, D(2025, 1, 5), "2025/1/5 1:01:01"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vb::CStr(vb::DateAdd(c.interval, c.number, c.from)), c.result) << c.interval << c.number;
  EXPECT_THROW(vb::DateAdd("x", 1, D(2025, 1, 5)), vb::RuntimeError);
}

// Counts the boundaries crossed, not the time elapsed: one minute from 23:59 to midnight is one
// day. "w" differs from "ww" in counting full spans of seven days, so January 4 to 10, six days,
// gives 0.
TEST(Dates, DateDiffCountsBoundaries) {
  const struct {
    const char* interval;
    // The result runs from a to b, so it is negative when b is earlier.
    Variant a, b;
    long diff;
  } cases[] = {
      {"d", D(2025, 1, 5, 23, 59), D(2025, 1, 6), 1},
      {"d", D(2025, 1, 6), D(2025, 1, 5), -1},
      {"yyyy", D(2024, 12, 31), D(2025, 1, 1), 1},
      {"m", D(2025, 1, 31), D(2025, 2, 1), 1},
      {"ww", D(2025, 1, 4), D(2025, 1, 5), 1},   // Saturday to Sunday crosses a week start
      {"w", D(2025, 1, 4), D(2025, 1, 10), 0},
      {"h", D(2025, 1, 5, 10, 59), D(2025, 1, 5, 11, 0), 1},
      {"n", D(2025, 1, 5, 10, 0, 59), D(2025, 1, 5, 10, 1, 0), 1},
      {"s", D(2025, 1, 5), D(2025, 1, 5, 0, 1, 1), 61},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vb::DateDiff(c.interval, c.a, c.b), c.diff) << c.interval << " " << vb::CStr(c.a);
}

TEST(Dates, PartsAndNames) {
  EXPECT_EQ(vb::DatePart("q", D(2025, 8, 1)), 3);
  EXPECT_EQ(vb::DatePart("y", D(2025, 2, 1)), 32);
  // Week 1 holds January 1, a Wednesday, and weeks start on Sunday, so January 5 already opens
  // week 2.
  EXPECT_EQ(vb::DatePart("ww", D(2025, 1, 5)), 2);
  EXPECT_EQ(vb::DatePart("ww", D(2025, 12, 31)), 53);
  EXPECT_EQ(vb::MonthName(2), "February");
  EXPECT_EQ(vb::MonthName(2, true), "Feb");
  EXPECT_EQ(vb::WeekdayName(3), "Tuesday");
  EXPECT_EQ(vb::ChineseWeekdayName(1), "星期日");
  EXPECT_EQ(vb::ChineseWeekdayName(2, true), "周一");
  EXPECT_EQ(vb::LongDateText(45662), "2025年1月5日");
}

}  // namespace

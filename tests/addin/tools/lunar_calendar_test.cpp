// The lunar calendar: conversions of solar dates, the year tables against each other and against
// ICU's Chinese calendar, and the Chinese names of years, days, numbers and eras.
#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>
#include <utility>
#include <vector>

#include "addin/tools/cls_date.h"
#include "platform/system/clock.h"
#include "platform/vb/dates.h"

namespace {

using qor::clsDate;

TEST(LunarCalendarTest, SolarDatesBecomeLunarDates) {
  const struct {
    int y, m, d;
    int ly, lm, ld;
    bool leap;
  } cases[] = {
      {1900, 1, 31, 1900, 1, 1, false},  {1901, 1, 1, 1900, 11, 11, false},
      {2020, 5, 23, 2020, 4, 1, true},   {2020, 6, 21, 2020, 5, 1, false},
      {2023, 3, 22, 2023, 2, 1, true},   {2024, 2, 9, 2023, 12, 30, false},
      {2024, 2, 10, 2024, 1, 1, false},  {2033, 12, 22, 2033, 11, 1, false},
      {2049, 12, 31, 2049, 12, 7, false}, {2024, 3, 15, 2024, 2, 6, false},
      // The day after a leap month is the first of the following ordinary month.
      {2023, 4, 20, 2023, 3, 1, false},
      // February 31 counts on into March: 2024-03-02.
      {2024, 2, 31, 2024, 1, 22, false},
  };
  clsDate date;
  for (const auto& c : cases) {
    date.sInitDate(c.y, c.m, c.d);
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    EXPECT_EQ(date.lYear(), c.ly);
    EXPECT_EQ(date.lMonth(), c.lm);
    EXPECT_EQ(date.lDay(), c.ld);
    EXPECT_EQ(date.IsLeap(), c.leap);
    EXPECT_EQ(date.sYear(), c.y);
    EXPECT_EQ(date.sMonth(), c.m);
    EXPECT_EQ(date.sDay(), c.d);
    EXPECT_EQ(date.wHoliday(), "");
  }
}

TEST(LunarCalendarTest, StartsEmptyAndNamesTheWeekday) {
  clsDate date;
  EXPECT_EQ(date.lYear(), 0);
  EXPECT_EQ(date.lMonth(), 0);
  EXPECT_EQ(date.lDay(), 0);
  EXPECT_FALSE(date.IsLeap());
  EXPECT_EQ(date.sYear(), 0);
  const struct { int y, m, d, weekday; const char* name; } cases[] = {
      {2024, 3, 15, 6, "星期五"}, {2024, 3, 17, 1, "星期日"}, {1900, 1, 31, 4, "星期三"},
      {2049, 12, 31, 6, "星期五"}, {2024, 3, 16, 7, "星期六"},
  };
  for (const auto& c : cases) {
    date.sInitDate(c.y, c.m, c.d);
    EXPECT_EQ(date.sWeekDay(), c.weekday) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(date.sWeekDayStr(), c.name);
  }
}

TEST(LunarCalendarTest, TheYearLengthsAgreeWithTheMonthTable) {
  clsDate date;
  const auto& months = date.LunarYearTable();
  const auto& lengths = date.LunarYearLengthTable();
  for (int i = 0; i < 150; ++i) {
    const std::int32_t e = months[i];
    int days = 0;
    for (int m = 1; m <= 12; ++m) days += (e >> (16 - m)) & 1 ? 30 : 29;
    if ((e & 0xF) != 0) days += (e >> 16) & 1 ? 30 : 29;
    EXPECT_EQ(lengths[i], days) << "lunar year " << 1900 + i;
    EXPECT_LE(e & 0xF, 12) << 1900 + i;
    EXPECT_EQ(e & ~0x11FFFF, 0) << 1900 + i;  // no stray bits
    EXPECT_TRUE(e & 0x100000) << 1900 + i;
  }
  EXPECT_EQ(months[150], 0);
  EXPECT_EQ(lengths[150], 0);
}

// ICU's Chinese calendar, reckoned astronomically, for every day the date entry dialog can show. The
// tables follow the published calendar where it and ICU's reckoning part: a month that starts a day
// apart (a new moon close to midnight), the leap months of 1917, 1922 and 1987 (ICU puts each one
// month later) and 2033 (the tables' leap month follows month 7, ICU's month 11).
TEST(LunarCalendarTest, AgreesWithTheChineseCalendarOfIcuFrom1901To2049) {
  const struct { int y1, m1, d1, y2, m2, d2; } apart[] = {
      {1917, 3, 23, 1917, 5, 20},  {1922, 6, 25, 1922, 8, 22},  {1933, 7, 22, 1933, 8, 20},
      {1954, 2, 3, 1954, 3, 4},    {1954, 11, 25, 1954, 12, 24}, {1955, 2, 22, 1955, 3, 23},
      {1956, 12, 2, 1956, 12, 31}, {1978, 9, 2, 1978, 10, 1},   {1987, 7, 26, 1987, 9, 22},
      {1996, 7, 15, 1996, 8, 13},  {1996, 9, 12, 1996, 10, 11}, {1999, 1, 17, 1999, 2, 15},
      {2012, 8, 17, 2012, 9, 15},  {2018, 11, 7, 2018, 12, 6},  {2027, 2, 6, 2027, 3, 7},
      {2030, 2, 2, 2030, 3, 3},    {2033, 8, 25, 2034, 1, 19},
  };
  std::vector<std::pair<double, double>> spans;
  for (const auto& a : apart) spans.emplace_back(vb::SerialOfDay(a.y1, a.m1, a.d1), vb::SerialOfDay(a.y2, a.m2, a.d2));
  const auto knownApart = [&](double serial) {
    for (const auto& [from, to] : spans)
      if (serial >= from && serial <= to) return true;
    return false;
  };
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> chinese(icu::Calendar::createInstance(
      icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  clsDate date;
  int failures = 0;
  for (double serial = vb::SerialOfDay(1901, 1, 1); serial <= vb::SerialOfDay(2049, 12, 31); ++serial) {
    const vb::DateParts p = vb::SplitDate(serial);
    date.sInitDate(p.year, p.month, p.day);
    // Noon of the day in UDate milliseconds (1970-01-01 is serial 25569).
    chinese->setTime((serial - 25569 + 0.5) * 86400000.0, status);
    const int year = chinese->get(UCAL_EXTENDED_YEAR, status) - 2637;
    const int month = chinese->get(UCAL_MONTH, status) + 1;
    const int day = chinese->get(UCAL_DATE, status);
    const bool leap = chinese->get(UCAL_IS_LEAP_MONTH, status) != 0;
    ASSERT_TRUE(U_SUCCESS(status));
    const bool same = date.lYear() == year && date.lMonth() == month && date.lDay() == day && date.IsLeap() == leap;
    if (same == !knownApart(serial)) continue;
    ADD_FAILURE() << p.year << "-" << p.month << "-" << p.day << ": " << date.lYear() << "-" << date.lMonth()
                  << "-" << date.lDay() << (date.IsLeap() ? " leap" : "") << ", ICU " << year << "-" << month
                  << "-" << day << (leap ? " leap" : "");
    if (++failures > 20) return;
  }
}

TEST(LunarCalendarTest, NamesYearsDaysAndNumbersTheChineseWay) {
  clsDate date;
  EXPECT_EQ(date.GanZhi(2024), "甲辰");
  EXPECT_EQ(date.GanZhi(1864), "甲子");
  EXPECT_EQ(date.GanZhi(1923), "癸亥");
  EXPECT_EQ(date.YearAttribute(2024), "龙");
  EXPECT_EQ(date.YearAttribute(1900), "鼠");
  EXPECT_EQ(date.YearAttribute(2031), "猪");

  const struct { int day; const char* name; } days[] = {
      {0, ""}, {1, "初一"}, {9, "初九"}, {10, "初十"}, {15, "十五"}, {20, "二十"},
      {21, "廿一"}, {29, "廿九"}, {30, "三十"}, {31, "卅一"}, {41, "\u3000一"},
  };
  for (const auto& d : days) EXPECT_EQ(date.CDayStr(d.day), d.name) << d.day;

  const struct { const char* digits; const char* numerals; } numbers[] = {
      {"0", ""},       {"10", "一十"},         {"100", "一百零"},   {"105", "一百零五"},
      {"120345", "一十二万零三百四十五"},    {" 7 ", "七"},        {"", ""},
      {"   ", ""},     {"1000", "一千零"},      {"100000", "一十万零"}, {"1a3", "一百零三"},
      {"200000000", "二亿万零"}, {"1234567890", "一二亿三千四百五十六万七千八百九十"},
  };
  for (const auto& n : numbers) EXPECT_EQ(date.UpNumber(n.digits), n.numerals) << "\"" << n.digits << "\"";

  const struct { int year; const char* era; } eras[] = {
      {1873, "未知"},
      {1874, "清朝光绪元年"},
      {1875, "清朝光绪一年"},
      {1908, "清朝光绪三十四年"},
      {1909, "清朝宣统元年"},
      {1910, "清朝宣统二年"},
      {1911, "中华民国年"},
      {1912, "中华民国元年"},
      {1913, "中华民国二年"},
      {1948, "中华民国三十七年"},
      {1949, "中华人民共和国成立了"},
      {1959, "中华人民共和国成立一十周年"},
      {2000, "千禧年"},
      {2049, "中华人民共和国成立一百零周年"},
  };
  for (const auto& e : eras) EXPECT_EQ(date.Era(e.year), e.era) << e.year;
}

TEST(LunarCalendarTest, TodayComesFromTheClock) {
  sys::Clock::Instance().UseVirtual(vb::SerialOfDay(2024, 3, 15) + 0.75);
  clsDate date;
  EXPECT_TRUE(date.IsToday(2024, 3, 15));
  EXPECT_FALSE(date.IsToday(2024, 3, 16));
  EXPECT_FALSE(date.IsToday(2023, 3, 15));
}

}  // namespace

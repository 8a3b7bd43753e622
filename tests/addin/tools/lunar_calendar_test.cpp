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
      {2024, 2, 10, 2024, 1, 1, false},  {2033, 12, 22, 2033, 11, 1, true},
      {2049, 12, 31, 2049, 12, 7, false}, {2024, 3, 15, 2024, 2, 6, false},
      // The day after a leap month is the first of the following ordinary month.
      {2023, 4, 20, 2023, 3, 1, false},
      // The Mid-Autumn day of 1996 and the months the published calendar starts a day apart from
      // the old tables; 2033's leap month follows the eleventh.
      {1996, 9, 27, 1996, 8, 15, false}, {1996, 9, 13, 1996, 8, 1, false},
      {1933, 7, 22, 1933, 5, 30, true},  {1954, 11, 25, 1954, 11, 1, false},
      {1978, 9, 2, 1978, 7, 30, false}, {2033, 8, 25, 2033, 8, 1, false},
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

// A month of the published calendar: the solar day it starts on and its lunar year, number and leap
// flag.
struct PublishedMonth {
  int y, m, d;
  int lunarYear, lunarMonth;
  bool leap;
};

// Where ICU's astronomical reckoning and the published calendar name a day differently, the
// published calendar holds: the months it gives over the days ICU names otherwise, each with why the
// two part.
struct PublishedOverIcu {
  const char* why;
  int y1, m1, d1, y2, m2, d2;
  std::vector<PublishedMonth> months;
};

const std::vector<PublishedOverIcu>& PublishedWhereIcuParts() {
  static const std::vector<PublishedOverIcu> cases = {
      // Before 1929 the calendar was reckoned in Beijing's local time; ICU reckons in UTC+8, which moves
      // the solar term that decides the leap month.
      {"1917: leap month after the second", 1917, 3, 23, 1917, 5, 20,
       {{1917, 3, 23, 1917, 2, true}, {1917, 4, 21, 1917, 3, false}}},
      {"1922: leap month after the fifth", 1922, 6, 25, 1922, 8, 22,
       {{1922, 6, 25, 1922, 5, true}, {1922, 7, 24, 1922, 6, false}}},
      // ICU adds China's daylight saving time of 1986-1991 to its reckoning; the calendar does not.
      {"1987: leap month after the sixth", 1987, 7, 26, 1987, 9, 22,
       {{1987, 7, 26, 1987, 6, true}, {1987, 8, 24, 1987, 7, false}}},
      // A new moon close to midnight in China, which ICU's approximate reckoning puts on the other side
      // of it.
      {"1954: new year on February 3", 1954, 2, 3, 1954, 3, 4, {{1954, 2, 3, 1954, 1, false}}},
      {"1955: the second month from February 22", 1955, 2, 22, 1955, 3, 23, {{1955, 2, 22, 1955, 2, false}}},
      {"1999: the twelfth month from January 17", 1999, 1, 17, 1999, 2, 15, {{1999, 1, 17, 1998, 12, false}}},
      {"2012: the seventh month from August 17", 2012, 8, 17, 2012, 9, 15, {{2012, 8, 17, 2012, 7, false}}},
      {"2018: the tenth month from November 8", 2018, 11, 7, 2018, 12, 6,
       {{2018, 10, 9, 2018, 9, false}, {2018, 11, 8, 2018, 10, false}}},
      {"2027: new year on February 6", 2027, 2, 6, 2027, 3, 7, {{2027, 2, 6, 2027, 1, false}}},
      {"2030: new year on February 3", 2030, 2, 2, 2030, 3, 3,
       {{2030, 1, 4, 2029, 12, false}, {2030, 2, 3, 2030, 1, false}}},
  };
  return cases;
}

// Every day the date entry dialog can show, from 1901 to 2049, named as ICU's Chinese calendar names
// it, or as the published calendar does where the two part.
TEST(LunarCalendarTest, NamesEveryDayAsTheChineseCalendarFrom1901To2049) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> chinese(icu::Calendar::createInstance(
      icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  clsDate date;
  int failures = 0;
  for (double serial = vb::SerialOfDay(1901, 1, 1); serial <= vb::SerialOfDay(2049, 12, 31); ++serial) {
    const vb::DateParts p = vb::SplitDate(serial);
    date.sInitDate(p.year, p.month, p.day);
    int year = 0, month = 0, day = 0;
    bool leap = false;
    const char* source = "ICU";
    for (const PublishedOverIcu& c : PublishedWhereIcuParts()) {
      if (serial < vb::SerialOfDay(c.y1, c.m1, c.d1) || serial > vb::SerialOfDay(c.y2, c.m2, c.d2)) continue;
      for (const PublishedMonth& pm : c.months) {
        const double start = vb::SerialOfDay(pm.y, pm.m, pm.d);
        if (start > serial) break;
        year = pm.lunarYear, month = pm.lunarMonth, leap = pm.leap;
        day = static_cast<int>(serial - start) + 1;
      }
      source = c.why;
    }
    if (day == 0) {
      // Noon of the day in UDate milliseconds (1970-01-01 is serial 25569).
      chinese->setTime((serial - 25569 + 0.5) * 86400000.0, status);
      year = chinese->get(UCAL_EXTENDED_YEAR, status) - 2637;
      month = chinese->get(UCAL_MONTH, status) + 1;
      day = chinese->get(UCAL_DATE, status);
      leap = chinese->get(UCAL_IS_LEAP_MONTH, status) != 0;
      ASSERT_TRUE(U_SUCCESS(status));
    }
    if (date.lYear() == year && date.lMonth() == month && date.lDay() == day && date.IsLeap() == leap) continue;
    ADD_FAILURE() << p.year << "-" << p.month << "-" << p.day << ": " << date.lYear() << "-" << date.lMonth() << "-"
                  << date.lDay() << (date.IsLeap() ? " leap" : "") << ", " << source << " " << year << "-" << month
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

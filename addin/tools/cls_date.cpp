/*
 * Converts a solar date to the Chinese lunar calendar by counting days, and words years, days and
 * numbers in Chinese. sInitDate stores the solar date, subtracts whole lunar years using the
 * length table, then whole months using the bit-packed table, and keeps the resulting year, month,
 * day and leap flag for the getters. sWeekDay and wHoliday read that stored date, so sInitDate
 * must come first; the getters give zeros before it. The naming methods such as GanZhi, CDayStr
 * and Era work on their arguments alone and need no conversion.
 */
#include "addin/tools/cls_date.h"

#include <cmath>
#include <vector>

#include "platform/system/clock.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"
#include "platform/vb/utf8.h"

namespace qor {

namespace {

// Per lunar year: bits 0-3 the ordinary month the leap month follows (0: no leap month); bit
// 16 − m set when month m has 30 days (month 1 is bit 15, month 12 bit 4); bit 16 set when the leap
// month has 30 days; bit 20 is set in every entry and read by nothing. Every day from 1900 to 2049
// takes the name the published calendar gives it (1933, 1954, 1956, 1978 and 1996 with that
// calendar's month lengths; 2033's leap month after the eleventh).
constexpr clsDate::YearTable kLunarYears = {
    0x104BD8, 0x104AE0, 0x10A570, 0x1054D5, 0x10D260, 0x10D950, 0x116554, 0x1056A0, 0x109AD0, 0x1055D2,  // 1900-1909
    0x104AE0, 0x10A5B6, 0x10A4D0, 0x10D250, 0x11D255, 0x10B540, 0x10D6A0, 0x10ADA2, 0x1095B0, 0x114977,  // 1910-1919
    0x104970, 0x10A4B0, 0x10B4B5, 0x106A50, 0x106D40, 0x11AB54, 0x102B60, 0x109570, 0x1052F2, 0x104970,  // 1920-1929
    0x106566, 0x10D4A0, 0x10EA50, 0x116A95, 0x105AD0, 0x102B60, 0x1186E3, 0x1092E0, 0x11C8D7, 0x10C950,  // 1930-1939
    0x10D4A0, 0x11D8A6, 0x10B550, 0x1056A0, 0x11A5B4, 0x1025D0, 0x1092D0, 0x10D2B2, 0x10A950, 0x10B557,  // 1940-1949
    0x106CA0, 0x10B550, 0x115355, 0x104DA0, 0x10A5B0, 0x114573, 0x1052B0, 0x10A9A8, 0x10E950, 0x106AA0,  // 1950-1959
    0x10AEA6, 0x10AB50, 0x104B60, 0x10AAE4, 0x10A570, 0x105260, 0x10F263, 0x10D950, 0x105B57, 0x1056A0,  // 1960-1969
    0x1096D0, 0x104DD5, 0x104AD0, 0x10A4D0, 0x10D4D4, 0x10D250, 0x10D558, 0x10B540, 0x10B6A0, 0x1195A6,  // 1970-1979
    0x1095B0, 0x1049B0, 0x10A974, 0x10A4B0, 0x10B27A, 0x106A50, 0x106D40, 0x10AF46, 0x10AB60, 0x109570,  // 1980-1989
    0x104AF5, 0x104970, 0x1064B0, 0x1074A3, 0x10EA50, 0x106B58, 0x105AC0, 0x10AB60, 0x1096D5, 0x1092E0,  // 1990-1999
    0x10C960, 0x10D954, 0x10D4A0, 0x10DA50, 0x107552, 0x1056A0, 0x10ABB7, 0x1025D0, 0x1092D0, 0x10CAB5,  // 2000-2009
    0x10A950, 0x10B4A0, 0x10BAA4, 0x10AD50, 0x1055D9, 0x104BA0, 0x10A5B0, 0x115176, 0x1052B0, 0x10A930,  // 2010-2019
    0x107954, 0x106AA0, 0x10AD50, 0x105B52, 0x104B60, 0x10A6E6, 0x10A4E0, 0x10D260, 0x10EA65, 0x10D530,  // 2020-2029
    0x105AA0, 0x1076A3, 0x1096D0, 0x104AFB, 0x104AD0, 0x10A4D0, 0x11D0B6, 0x10D250, 0x10D520, 0x10DD45,  // 2030-2039
    0x10B5A0, 0x1056D0, 0x1055B2, 0x1049B0, 0x10A577, 0x10A4B0, 0x10AA50, 0x11B255, 0x106D20, 0x10ADA0,  // 2040-2049
    0};

// Days of each lunar year: its twelve ordinary months and its leap month.
constexpr clsDate::YearTable kLunarYearLengths = {
    384, 354, 355, 383, 354, 355, 384, 354, 355, 384,  // 1900-1909
    354, 384, 354, 354, 384, 354, 355, 384, 355, 384,  // 1910-1919
    354, 354, 384, 354, 354, 385, 354, 355, 384, 354,  // 1920-1929
    383, 354, 355, 384, 355, 354, 384, 354, 384, 354,  // 1930-1939
    354, 384, 355, 354, 385, 354, 354, 384, 354, 384,  // 1940-1949
    354, 355, 384, 354, 355, 384, 354, 383, 355, 354,  // 1950-1959
    384, 355, 354, 384, 355, 353, 384, 355, 384, 354,  // 1960-1969
    355, 384, 354, 354, 384, 354, 384, 354, 355, 384,  // 1970-1979
    355, 354, 384, 354, 384, 354, 354, 384, 355, 355,  // 1980-1989
    384, 354, 354, 383, 355, 384, 354, 355, 384, 354,  // 1990-1999
    354, 384, 354, 355, 384, 354, 385, 354, 354, 384,  // 2000-2009
    354, 354, 384, 355, 384, 354, 355, 384, 354, 354,  // 2010-2019
    384, 354, 355, 384, 354, 384, 354, 354, 384, 355,  // 2020-2029
    354, 384, 355, 384, 354, 354, 384, 354, 354, 384,  // 2030-2039
    355, 355, 384, 354, 384, 354, 354, 384, 354, 355,  // 2040-2049
    0};

// Index 0 of both tables stands for this year, and the day count in sInitDate starts at its lunar
// new year. A change here has to move the tables and that starting date with it.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2049;

// The order of stems, branches and animals is the cycle itself: GanZhi and YearAttribute index
// them by remainder, so no entry may move.
constexpr const char* kStems[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr const char* kBranches[12] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
constexpr const char* kAnimals[12] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
constexpr const char* kDayUnits[11] = {"日", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
constexpr const char* kDayTens[5] = {"初", "十", "廿", "卅", "\u3000"};
constexpr const char* kWeekdays[7] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

// A holiday that falls on the week-th given weekday (1 = Sunday) of a solar month.
struct WeekdayHoliday {
  int month, week, weekday;
  const char* text;
};
// The calendar names no weekday holidays.
const std::vector<WeekdayHoliday> kWeekdayHolidays;

// A remainder that stays within 0 … n − 1 for years before the tables' start.
int Wrap(int value, int n) { return ((value % n) + n) % n; }

}  // namespace

clsDate::clsDate() : yearTable_(kLunarYears), yearLengthTable_(kLunarYearLengths) {}

// A year outside the table gives 0, which the readers below take as no leap month and 29 days for
// every month. For example, 2050 falls on the closing zero entry.
std::int32_t clsDate::Entry(std::int32_t year) const {
  const std::int32_t index = year - kFirstYear;
  if (index < 0 || index >= static_cast<std::int32_t>(yearTable_.size())) return 0;
  return yearTable_[index];
}

std::int32_t clsDate::LeapMonthNumber(std::int32_t year) const { return Entry(year) & 0xF; }

// Month 1 is bit 15 and month 12 is bit 4. For 1900 the entry 0x104BD8 has bit 15 clear and bit 14
// set, so month 1 has 29 days and month 2 has 30. The month must be 1 to 12, as other values would
// read bits with another meaning.
std::int32_t clsDate::LunarMonthLength(std::int32_t year, std::int32_t month) const {
  return (Entry(year) >> (16 - month)) & 1 ? 30 : 29;
}

// Bit 16 means something only when the low four bits name a leap month, so that is tested first.
// For 1906 the entry 0x116554 gives a leap month after month 4 with 30 days.
std::int32_t clsDate::LeapMonthLength(std::int32_t year) const {
  if (LeapMonthNumber(year) == 0) return 0;
  return (Entry(year) >> 16) & 1 ? 30 : 29;
}

// Must agree with the month bits of the same year, or sInitDate would run past the last month. For
// 1900, seven months of 30 days, five of 29 and a leap month of 29 make 384.
std::int32_t clsDate::LunarYearLength(std::int32_t year) const {
  const std::int32_t index = year - kFirstYear;
  if (index < 0 || index >= static_cast<std::int32_t>(yearLengthTable_.size())) return 0;
  return yearLengthTable_[index];
}

// Expects a date from 1900-01-31 up to the end of lunar 2049. An earlier date stays in lunar 1900,
// month 1, with a day of 0 or less, for which CDayStr gives the empty text.
void clsDate::sInitDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  solarYear_ = year;
  solarMonth_ = month;
  solarDay_ = day;
  solarDate_ = vb::SerialOfDay(year, month, day);

  // The day's place counted from 1900-01-31, lunar 1900-1-1 (which is 1), then year by year.
  const double firstDay = vb::SerialOfDay(1900, 1, 31);
  // Counting the first day as 1 makes the remainder a day number directly. For 1901-02-19 the
  // place is 385; taking off the 384 days of 1900 leaves 1, the first day of lunar 1901.
  std::int32_t offset = static_cast<std::int32_t>(std::lround(solarDate_ - firstDay)) + 1;
  std::int32_t lunarYear = kFirstYear;
  std::int32_t length = 0;
  for (; lunarYear <= kLastYear; ++lunarYear) {
    length = LunarYearLength(lunarYear);
    offset -= length;
    // A remainder below 1 means the date lies inside this year; the length just subtracted is
    // added back after the loop.
    if (offset < 1) break;
  }
  offset += length;  // the day's place within its lunar year

  // Month by month; the leap month is counted right after the month it follows.
  const std::int32_t leapAfter = LeapMonthNumber(lunarYear);
  bool leap = false;
  std::int32_t lunarMonth = 1;
  for (; lunarMonth <= 12; ++lunarMonth) {
    // Stepping the month back makes the loop pass the same number twice, first as the ordinary
    // month and then as the leap one. In 1900 the leap month follows month 8: months 1 to 8 hold
    // 236 days, so day 237 (1900-09-24) stops here as leap month 8, day 1. The flag keeps the next
    // pass from taking the leap month again, so it goes on with the ordinary month 9.
    if (lunarMonth == leapAfter + 1 && leapAfter > 0 && !leap) {
      --lunarMonth;
      leap = true;
      length = LeapMonthLength(lunarYear);
    } else {
      leap = false;
      length = LunarMonthLength(lunarYear, lunarMonth);
    }
    offset -= length;
    if (offset <= 0) break;
  }
  lunarYear_ = lunarYear;
  lunarMonth_ = lunarMonth;
  // The length of the month the loop stopped in was already subtracted, so adding it back gives
  // the day. For 1900-03-01 the place is 30; month 1 leaves 1, month 2 leaves -29, and adding 30
  // gives day 1.
  lunarDay_ = offset + length;
  leap_ = leap;
}

std::int32_t clsDate::sWeekDay() const {
  // Serial 0 (1899-12-30) was a Saturday.
  return Wrap(static_cast<int>(std::floor(solarDate_)) + 6, 7) + 1;
}

std::string clsDate::sWeekDayStr() const { return kWeekdays[sWeekDay() - 1]; }

std::string clsDate::wHoliday() const {
  // Days 1 to 7 are the first occurrence of their weekday and days 8 to 14 the second, so the 15th
  // gives week 3.
  const int week = (solarDay_ - 1) / 7 + 1;
  std::string found;
  for (const WeekdayHoliday& h : kWeekdayHolidays)
    if (h.month == solarMonth_ && h.weekday == sWeekDay() && h.week == week) found = h.text;
  return found;
}

// Compares the arguments with the clock and ignores the date held by the object.
bool clsDate::IsToday(std::int32_t year, std::int32_t month, std::int32_t day) const {
  const vb::DateParts today = vb::SplitDate(sys::Clock::Instance().Now());
  return today.year == year && today.month == month && today.day == day;
}

// 1864 opens a sixty-year cycle, so both names come from one remainder. For 2024 it is 40, which
// gives stem 0 and branch 4, "甲辰". Years before 1864 work too, because Wrap never gives a negative
// index.
std::string clsDate::GanZhi(std::int32_t year) const {
  const int a = Wrap(year - 1864, 60);
  return std::string(kStems[a % 10]) + kBranches[a % 12];
}

// 1900 is a year of the rat, index 0. For 2024 the remainder is 4, the dragon; for 1896 it wraps
// from -4 to 8, the monkey.
std::string clsDate::YearAttribute(std::int32_t year) const { return kAnimals[Wrap(year - 1900, 12)]; }

// The full tens have names of their own and must be caught before the table lookup, which joins a
// tens prefix and a unit: 8 gives "初八", 15 gives "十五" and 21 gives "廿一".
std::string clsDate::CDayStr(std::int32_t day) const {
  if (day <= 0 || day > 49) return {};
  if (day == 10) return "初十";
  if (day == 20) return "二十";
  if (day == 30) return "三十";
  return std::string(kDayTens[day / 10]) + kDayUnits[day % 10];
}

// A character that is not an ASCII digit reads as zero, so a sign or a point is not rejected.
std::string clsDate::DigitNumeral(char32_t c) {
  static const char* const numerals[10] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  return c >= U'0' && c <= U'9' ? numerals[c - U'0'] : numerals[0];
}

// Builds the numeral from the last digit to the first, putting each part in front of what is
// there. For "1005" the units give "五", the tens put "零" before it, the hundreds add no second
// "零", and the thousands complete "一千零五".
std::string clsDate::UpNumber(const std::string& digits) const {
  const std::string trimmed = vb::Trim(digits);
  std::vector<char32_t> chars;
  for (std::size_t pos = 0; pos < trimmed.size();) chars.push_back(vb::NextCodePoint(trimmed, pos));

  std::string result;
  for (std::size_t i = 1; i <= chars.size(); ++i) {
    const std::string n = DigitNumeral(chars[chars.size() - i]);
    const bool zero = n == "零";
    std::string part;
    if (i == 1) part = zero ? "" : n;
    else if (i == 2 || i == 6) part = zero ? "零" : n + "十";
    else if (i == 3 || i == 7) part = zero ? "零" : n + "百";
    else if (i == 4 || i == 8) part = zero ? "零" : n + "千";
    else if (i == 5) part = zero ? "万" : n + "万";
    else if (i == 9) part = zero ? "亿" : n + "亿";
    else part = n;
    // A zero is written once, and not before a 万 or 亿 that closes its group.
    if (part == "零") {
      const std::string first = vb::Left(result, 1);
      if (first == "零" || first == "万" || first == "亿") continue;
    }
    result = part + result;
  }
  return result;
}

// The order of the tests matters: single years with a wording of their own are caught before the
// range that contains them, and each range relies on the earlier years being gone. For 2024 the
// last line counts 75 and gives "七十五" in its text.
std::string clsDate::Era(std::int32_t year) const {
  const auto n = [this](std::int32_t k) { return UpNumber(std::to_string(k)); };
  if (year < 1874) return "未知";
  if (year == 1874) return "清朝光绪元年";
  if (year <= 1908) return "清朝光绪" + n(year - 1874) + "年";
  if (year == 1909) return "清朝宣统元年";
  if (year == 1910) return "清朝宣统" + n(year - 1908) + "年";
  if (year == 1912) return "中华民国元年";
  if (year <= 1948) return "中华民国" + n(year - 1911) + "年";
  if (year == 1949) return "中华人民共和国成立了";
  if (year == 2000) return "千禧年";
  return "中华人民共和国成立" + n(year - 1949) + "周年";
}

}  // namespace qor

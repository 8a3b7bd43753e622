// clsDate: the Chinese lunar calendar for the lunar years 1900 to 2049. Given a solar date it finds
// the lunar year, month and day and whether the month is a leap month, and it names dates the
// Chinese way: lunar day names, the stem and branch and the zodiac animal of a year, an era text,
// numbers in Chinese numerals and the weekday. It touches no file, registry value or host object.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qor {

class clsDate {
 public:
  // One entry per lunar year from 1900 (index 0) to 2049 (index 149); entry 150 is 0.
  using YearTable = std::array<std::int32_t, 151>;

  clsDate();

  // The weekday holiday of the solar date; the calendar defines none, so always empty.
  std::string wHoliday() const;
  bool IsLeap() const { return leap_; }
  std::int32_t lDay() const { return lunarDay_; }
  std::int32_t lMonth() const { return lunarMonth_; }
  std::int32_t lYear() const { return lunarYear_; }
  // 1 = Sunday … 7 = Saturday.
  std::int32_t sWeekDay() const;
  std::string sWeekDayStr() const;
  std::int32_t sDay() const { return solarDay_; }
  std::int32_t sMonth() const { return solarMonth_; }
  std::int32_t sYear() const { return solarYear_; }

  // Whether the date is today by the computer's clock.
  bool IsToday(std::int32_t year, std::int32_t month, std::int32_t day) const;
  std::string Era(std::int32_t year) const;
  std::string GanZhi(std::int32_t year) const;
  std::string YearAttribute(std::int32_t year) const;
  std::string UpNumber(const std::string& digits) const;
  std::string CDayStr(std::int32_t day) const;

  // Converts the solar date to the lunar one; every property above describes it afterwards.
  void sInitDate(std::int32_t year, std::int32_t month, std::int32_t day);

  // The two year tables: the months of each lunar year packed in bits, and each year's length in
  // days (kept beside the first so that a conversion need not add up months year by year).
  const YearTable& LunarYearTable() const { return yearTable_; }
  const YearTable& LunarYearLengthTable() const { return yearLengthTable_; }

 private:
  std::int32_t LeapMonthNumber(std::int32_t year) const;
  std::int32_t LunarMonthLength(std::int32_t year, std::int32_t month) const;
  std::int32_t LeapMonthLength(std::int32_t year) const;
  std::int32_t LunarYearLength(std::int32_t year) const;
  std::int32_t Entry(std::int32_t year) const;
  static std::string DigitNumeral(char32_t c);

  std::int32_t solarYear_ = 0, solarMonth_ = 0, solarDay_ = 0;
  std::int32_t lunarYear_ = 0, lunarMonth_ = 0, lunarDay_ = 0;
  bool leap_ = false;
  double solarDate_ = 0;

  YearTable yearTable_;
  YearTable yearLengthTable_;
};

}  // namespace qor

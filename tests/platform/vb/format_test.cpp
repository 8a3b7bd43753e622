/*
 * Checks Format for numbers, dates and plain texts, where the pattern decides how the value is
 * read: a date pattern turns numbers and texts into dates, a digit pattern turns texts into
 * numbers. A value that cannot be read that way comes back unchanged, while one too large for the
 * pattern raises kOverflow.
 */
#include "platform/vb/format.h"

#include <gtest/gtest.h>

#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/errors.h"

namespace {

using vb::Variant;

// Rounding works on the decimal digits, halves away from zero: 1.005 gives 1.01 although its
// binary value lies just below the half. A trailing comma divides by 1000 first, so 1234567
// becomes 1234.567 and then 1,235. A second section formats the number without its sign, so "(0)"
// shows -5 as (5). Digits fill the places from the right, around literals such as the dash in
// 000-0000.
TEST(Format, Numbers) {
  const struct {
    Variant value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {Variant(5), "0000", "0005"},
      {Variant(12345), "0000", "12345"},
      {Variant(5), "000000", "000005"},
      {Variant(3.14159), "0.00", "3.14"},
      {Variant(2.5), "0", "3"},  // half away from zero, unlike CLng
      {Variant(-2.5), "0", "-3"},
      {Variant(1.005), "0.00", "1.01"},
      {Variant(0.5), "0.00", "0.50"},
      {Variant(0.005), "0.00", "0.01"},
      {Variant(0.004), "0.00", "0.00"},
      {Variant(9.995), "0.00", "10.00"},
      {Variant(12.3), "0.00", "12.30"},
      {Variant(1234567.891), "#,##0.00", "1,234,567.89"},
      {Variant(1234), "#,##0", "1,234"},
      {Variant(12), "#,##0", "12"},
      {Variant(0), "#,##0", "0"},
      {Variant(-1234.5), "#,##0.0", "-1,234.5"},
      {Variant(0.5), "#.##", ".5"},
      {Variant(1.5), "0.##", "1.5"},
      {Variant(0), "#", ""},
      {Variant(0.125), "0.0%", "12.5%"},
      {Variant(0.5), "0%", "50%"},
      {Variant(1234567), "#,##0,", "1,235"},
      {Variant(12345.678), "0.00E+00", "1.23E+04"},
      {Variant(0.00012), "0.0E-00", "1.2E-04"},
      {Variant(5), "0.00元", "5.00元"},
      {Variant(5), "\"共\"0\"条\"", "共5条"},
      {Variant(-5), "0;(0)", "(5)"},
      {Variant(-5), "0;[Red]-0", "-5"},
      {Variant(0), "0.0;-0.0;\"零\"", "零"},
      {Variant(1234567), "000-0000", "123-4567"},
      {Variant("12.5"), "0.00", "12.50"},
      {Variant("abc"), "0.00", "abc"},
      {Variant(true), "0", "-1"},
      {Variant(1234.5), "Standard", "1,234.50"},
      {Variant(0.256), "Percent", "25.60%"},
      {Variant(3), "Fixed", "3.00"},
      {Variant(1.5), "", "1.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vb::Format(c.value, c.pattern), c.text) << c.pattern;
  EXPECT_EQ(vb::FixedText(2.345, 2), "2.35");
  // A negative number that rounds to zero loses its minus sign.
  EXPECT_EQ(vb::FixedText(-0.001, 2), "0.00");
  EXPECT_EQ(vb::FixedText(7, 0), "7");
}

// An m means minutes beside an hour and the month elsewhere: "mm-dd hh:mm" gives 01-07 08:05. An
// AM/PM mark switches the hour to twelve-hour counting even when it stands before the hour.
// Bracketed prefixes leave no trace in the text, and the digits stay Arabic after [DBNum1].
TEST(Format, Dates) {
  const Variant tue = Variant::Date(vb::SerialOfDay(2025, 1, 7) + vb::SerialOfTime(8, 5, 9));
  const Variant pm = Variant::Date(vb::SerialOfDay(2025, 11, 23) + vb::SerialOfTime(14, 5, 9));
  const struct {
    // A reference, so tue and pm must be declared before the table and outlive it.
    const Variant& value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {tue, "yyyy-mm-dd", "2025-01-07"},
      {tue, "YYYY-MM-DD", "2025-01-07"},
      {tue, "yyyy年m月d日", "2025年1月7日"},
      {tue, "日期:yyyy年mm月dd日", "日期:2025年01月07日"},
      {tue, "今天是:yyyy-mm-dd", "今天是:2025-01-07"},
      {tue, "时间:hh:mm:ss", "时间:08:05:09"},
      {tue, "时间:h:mm", "时间:8:05"},
      {tue, "yyyy-mm-dd hh:mm", "2025-01-07 08:05"},
      {tue, "mm-dd hh:mm", "01-07 08:05"},
      {tue, "hh:nn:ss", "08:05:09"},
      {tue, "aaaa", "星期二"},
      {tue, "aaa", "二"},
      {tue, "dddd", "Tuesday"},
      {tue, "ddd", "Tue"},
      {tue, "mmm", "Jan"},
      {tue, "mmmm d, yyyy", "January 7, 2025"},
      {tue, "yy", "25"},
      {tue, "yyyy.mm.dd", "2025.01.07"},
      {tue, "yyyy/mm/dd", "2025/01/07"},
      {tue, "m", "1"},
      {tue, "mdyy", "1725"},
      {tue, "mmm-dd-yy (ddd)", "Jan-07-25 (Tue)"},
      {tue, "[DBNum1][$-804]yyyy年m月d日", "2025年1月7日"},
      {tue, "[$-F800]dddd, mmmm dd, yyyy", "Tuesday, January 07, 2025"},
      {tue, "d", "7"},
      {tue, "q", "1"},
      {tue, "w", "3"},
      {pm, "h:mm AM/PM", "2:05 PM"},
      {pm, "hh:mm am/pm", "02:05 pm"},
      {pm, "AMPM h:mm", "下午 2:05"},
      {pm, "h:mm:ss", "14:05:09"},
      {pm, "Long Date", "2025年11月23日"},
      {pm, "Short Date", "2025/11/23"},
      {pm, "Long Time", "14:05:09"},
      {pm, "Short Time", "14:05"},
      {pm, "General Date", "2025/11/23 14:05:09"},
      {pm, "", "2025/11/23 14:05:09"},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::Format(c.value, c.pattern), c.text) << c.pattern;
  // Date texts and serial numbers are formatted as dates.
  EXPECT_EQ(vb::Format("2025/1/7", "yyyy-mm-dd"), "2025-01-07");
  // 45664 is the serial of the same January 7, two days after 45662.
  EXPECT_EQ(vb::Format(45664, "yyyy-mm-dd"), "2025-01-07");
  // The text is read as a date and takes the first section; the "@" section is not used.
  EXPECT_EQ(vb::Format("2025-1-7", "yyyy/mm/dd;@"), "2025/01/07");
  EXPECT_EQ(vb::Format("不是日期", "yyyy-mm-dd"), "不是日期");
  EXPECT_EQ(vb::Format(Variant::Null(), "yyyy"), "");
}

// The bounds are tight: 2958465 is 9999-12-31 and -657434 is 100-01-01, so the two date values lie
// one day outside.
TEST(Format, NumbersBeyondTheDateRangeOverflowThroughADatePattern) {
  // Serials outside the years 100 to 9999, as numbers, number texts ("3d45" is 3E+45) and dates
  // carried in from a cell.
  const Variant values[] = {Variant(3e45), Variant("3d45"), Variant(-1e300), Variant::Date(2958466),
                            Variant::Date(-657435)};
  for (const Variant& v : values) {
    for (const char* pattern : {"yyyy", "hh:nn", "dddd"}) {
      // Caught by hand because the error's number is checked as well as its type; ADD_FAILURE lets
      // the remaining patterns run.
      try {
        vb::Format(v, pattern);
        ADD_FAILURE() << pattern << " formatted " << vb::TypeName(v);
      } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::kOverflow) << pattern;
      } catch (...) {
        ADD_FAILURE() << pattern;
      }
    }
  }
  EXPECT_THROW(vb::CStr(Variant::Date(1e300)), vb::RuntimeError);
  EXPECT_THROW(vb::Year(Variant::Date(-1e300)), vb::RuntimeError);
  // The last day is valid with its time, so the upper bound lies at 2958466 and not at 2958465.
  EXPECT_EQ(vb::Format(Variant::Date(2958465.5), "yyyy-mm-dd hh:nn"), "9999-12-31 12:00");
  // The time makes the serial smaller than that of the day itself, about -657434.125, so the lower
  // bound must let fractions below -657434 through.
  EXPECT_EQ(vb::CStr(vb::CDate(Variant("100-1 3:00:05"))), "100/1/1 3:00:05");  // time counts back
}

// Each percent sign multiplies by 100: 200 of them make 1 into 1e400, and two make 1e305 into
// 1e309, both beyond the largest double, about 1.8e308.
TEST(Format, PercentSignsScalingBeyondAnyNumberOverflow) {
  const std::string manyPercents = "0" + std::string(200, '%');
  struct Case {
    Variant value;
    std::string pattern;
  };
  for (const Case& c : {Case{Variant(1.0), manyPercents}, Case{Variant(1e305), "0%%"},
                        Case{Variant("5"), "#,##0.00" + std::string(160, '%')}}) {
    try {
      vb::Format(c.value, c.pattern);
      ADD_FAILURE() << c.pattern << " formatted";
    } catch (const vb::RuntimeError& e) {
      EXPECT_EQ(e.Number(), vb::kOverflow) << c.pattern;
    } catch (...) {
      ADD_FAILURE() << c.pattern;
    }
  }
  // 1e296 times 10000 is 1e300, which still fits; only the leading digits are compared.
  EXPECT_EQ(vb::Format(Variant(1e296), "0%%").substr(0, 2), "10");  // still a number
}

// Each @ takes one character, filled from the right with blanks for those missing; a leading !
// fills from the left instead.
TEST(Format, Texts) {
  EXPECT_EQ(vb::Format("abc", ">"), "ABC");
  EXPECT_EQ(vb::Format("ABC", "<"), "abc");
  EXPECT_EQ(vb::Format("12", "@@@@"), "  12");
  EXPECT_EQ(vb::Format("12", "!@@@@"), "12  ");
  EXPECT_EQ(vb::Format("5551234", "@@@-@@@@"), "555-1234");
}

}  // namespace

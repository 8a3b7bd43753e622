#include "platform/xl/model/number_format.h"
#include "platform/xl/model/number_in_cell.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

struct Case {
  vb::Variant value;
  const char* format;
  const char* text;
};

// 45662 is Sunday 2025-01-05; 45663.5625 is Monday 2025-01-06 13:30.
const Case kCases[] = {
    {vb::Variant(0.0), "General", "0"},
    {vb::Variant(5.0), "General", "5"},
    {vb::Variant(-5.5), "General", "-5.5"},
    {vb::Variant(1.0 / 3), "General", "0.333333333"},
    {vb::Variant(2.0 / 3), "General", "0.666666667"},
    {vb::Variant(123456.789012), "General", "123456.789"},
    {vb::Variant(12345678901.0), "General", "12345678901"},
    {vb::Variant(123456789012.0), "General", "1.23457E+11"},
    {vb::Variant(0.0001234), "General", "0.0001234"},
    {vb::Variant(0.000012345678), "General", "1.23457E-05"},
    {vb::Variant("abc"), "General", "abc"},
    {vb::Variant(true), "General", "TRUE"},
    {vb::Variant::Error(2042), "General", "#N/A"},
    {vb::Variant(), "0.00", ""},
    {vb::Variant(2.5), "0", "3"},
    {vb::Variant(3.14159), "0.00", "3.14"},
    {vb::Variant(-3.14159), "0.00", "-3.14"},
    {vb::Variant(1234567.891), "#,##0", "1,234,568"},
    {vb::Variant(1234567.891), "#,##0.00", "1,234,567.89"},
    {vb::Variant(0.5), "#,##0.00", "0.50"},
    {vb::Variant(0.256), "0%", "26%"},
    {vb::Variant(0.256), "0.00%", "25.60%"},
    {vb::Variant(12345.678), "0.00E+00", "1.23E+04"},
    {vb::Variant(0.000123), "0.00E+00", "1.23E-04"},
    {vb::Variant(12.0), "@", "12"},
    {vb::Variant("abc"), "@", "abc"},
    {vb::Variant("abc"), "0.00", "abc"},
    {vb::Variant(-5.0), "0.00;[Red]-0.00", "-5.00"},
    {vb::Variant(-5.0), "0.00;(0.00)", "(5.00)"},
    {vb::Variant(0.0), "0.00;-0.00;\"零\"", "零"},
    {vb::Variant("x"), "0;-0;0;\"文本:\"@", "文本:x"},
    {vb::Variant(12.0), "0\"元\"", "12元"},
    {vb::Variant(12.0), "[Red]0.0", "12.0"},
    {vb::Variant(45.0), "#,##0.00 \"kg\"", "45.00 kg"},
    {vb::Variant(1234.5), "[$¥-804]#,##0.00", "¥1,234.50"},
    {vb::Variant::Date(45662), "yyyy-mm-dd", "2025-01-05"},
    {vb::Variant::Date(45662), "yyyy/m/d", "2025/1/5"},
    {vb::Variant(45662.0), "m-d", "1-5"},
    {vb::Variant(45662.0), "m/d", "1/5"},
    {vb::Variant(45662.0), "yyyy\"年\"m\"月\"d\"日\"", "2025年1月5日"},
    {vb::Variant(45662.0), "yyyy年m月d日", "2025年1月5日"},
    {vb::Variant(45662.0), "aaaa", "星期日"},
    {vb::Variant(45663.0), "aaaa", "星期一"},
    {vb::Variant(45663.0), "aaa", "一"},
    {vb::Variant(45663.0), "yyyy-m-d aaaa", "2025-1-6 星期一"},
    {vb::Variant(45663.5625), "hh:mm:ss", "13:30:00"},
    {vb::Variant(45663.5625), "h:mm", "13:30"},
    {vb::Variant(45663.5625), "h:mm AM/PM", "1:30 PM"},
    {vb::Variant(45663.5625), "上午/下午h\"时\"mm\"分\"", "下午1时30分"},
    {vb::Variant(45663.5625), "yyyy/m/d h:mm", "2025/1/6 13:30"},
    {vb::Variant(1.5), "[h]:mm", "36:00"},
    {vb::Variant::Date(45662), "General", "2025/1/5"},
    {vb::Variant(45662.0), "dddd", "Sunday"},
    // No date after 9999 nor before 1900 is shown; seconds show to the thousandth at most.
    {vb::Variant(2.5352444444444444e19), "yyyy\"年\"m\"月\"d\"日\"", "########"},
    {vb::Variant::Date(2958466), "yyyy-mm-dd", "########"},
    {vb::Variant::Date(1e300), "General", "########"},
    {vb::Variant(-0.5), "h:mm", "########"},
    {vb::Variant(45663.5625), "hh:mm:ss.000000000000000000000000", "13:30:00.000"},
    // A number its percent signs scale beyond any number.
    {vb::Variant(5.6e302), "#%%%%%%%%%%%%%%%%", "########"},
    // An elapsed time in a cell shows its minus; a time of day still shows none before the count.
    {vb::Variant(-1.5), "[h]:mm", "-36:00"},
    {vb::Variant(-1.5), "[h]:mm;[h]\"h\"mm", "36h00"},
    // A negative number shows no minus in a section whose condition holds for negative numbers
    // alone, and shows it before the text of any other section, the last included; a number that no
    // section takes shows as General.
    {vb::Variant(-150.0), "[Red][>100]0;[Blue][<-100]0.0", "150.0"},
    {vb::Variant(50.0), "[Red][>100]0;[Blue][<-100]0.0", "50"},
    // A condition in the second of three sections: the first still stands for the positive numbers
    // alone, so zero is the third's.
    {vb::Variant(0.0), "0;[<-100]\"big\";\"zero\"", "zero"},
    {vb::Variant(5.0), "0;[<-100]\"big\";\"zero\"", "5"},
    {vb::Variant(-200.0), "0;[<-100]\"big\";\"zero\"", "big"},
    // A conditional second section that numbers above zero reach (below 0.5, zero taken by the
    // first) shows the minus of a negative one.
    {vb::Variant(-3.0), "[=0]\"zero\";[<0.5]0.0", "-3.0"},
    {vb::Variant(-11.0), "\"A-\"0;[=-11]\"B-\"0;\"C-\"0", "B-11"},
    {vb::Variant(-10.0), "\"A-\"0;[=-11]\"B-\"0;\"C-\"0", "-C-10"},
    {vb::Variant(-10.0), "\"A-\"0;[<=0]\"B-\"0;\"C-\"0", "-B-10"},
    {vb::Variant(0.0), "\"A-\"0;[<=0]\"B-\"0;\"C-\"0", "B-0"},
    // A fraction with a denominator written out; a whole number alone with a ? keeps its width.
    {vb::Variant(2.3), "# ?/4", "2 1/4"},
    {vb::Variant(2.0), "# ?\?/??", "2      "},
    // A text keeps the slash of its section.
    {vb::Variant("x"), "0;0;0;@/@", "x/x"},
};

TEST(NumberFormat, TextAsTheHostShowsIt) {
  for (const Case& c : kCases)
    EXPECT_EQ(xl::FormatCellText(c.value, c.format), c.text) << "format " << c.format;
}

TEST(NumberFormat, RecognisesDateFormats) {
  EXPECT_TRUE(xl::IsDateFormat("yyyy-mm-dd"));
  EXPECT_TRUE(xl::IsDateFormat("h:mm"));
  EXPECT_TRUE(xl::IsDateFormat("[$-804]aaaa"));
  EXPECT_FALSE(xl::IsDateFormat("0.00"));
  EXPECT_FALSE(xl::IsDateFormat("\"yyyy\"0"));
  EXPECT_FALSE(xl::IsDateFormat("General"));
  EXPECT_FALSE(xl::IsDateFormat("G/通用格式"));
}

// An unquoted n is part of no format code (TEXT refuses it); quoted, escaped or in General it is.
TEST(NumberFormat, TellsCodesOfUnknownLetters) {
  const std::pair<const char*, bool> cases[] = {{"General", true},    {"0 \"n\"", true}, {"0\\n", true},
                                                {"[$-409]General", true}, {"0 n", false},  {"genel", false},
                                                {"0;0 n", false},     {"vv-kk-pp", true}};
  for (const auto& [code, valid] : cases) EXPECT_EQ(xl::IsValidFormatCode(code), valid) << code;
}

// A format shows a calendar day when it has a year, a month, a day or a weekday; an m next to an hour
// or seconds is minutes, and elapsed times and times of day alone show none.
TEST(NumberFormat, TellsFormatsOfADayFromTimesAlone) {
  const std::pair<const char*, bool> cases[] = {
      {"yyyy-mm-dd", true},   {"m/d", true},          {"mmm", true},         {"yyyy\"年\"m\"月\"", true},
      {"[$-804]aaaa", true},  {"yyyy-mm-dd hh:mm", true}, {"h:mm", false},   {"hh:mm:ss", false},
      {"mm:ss", false},       {"[h]:mm", false},      {"s:m\" @ \"[hh]", false},      {"h:mm AM/PM", false}, {"上午/下午h\"时\"mm\"分\"", false},
      {"0.00", false},        {"General", false},     {"\"d\"0", false}};
  for (const auto& [code, day] : cases) EXPECT_EQ(xl::FormatShowsDay(code), day) << code;
}

}  // namespace

namespace {

// A General number in a cell of room for so many characters: rounded decimal by decimal, then
// scientific with fewer digits; nothing when even that does not fit.
TEST(NumberFormat, GeneralNumbersRoundToTheRoomTheyHave) {
  struct Narrow {
    double value;
    std::size_t room;
    const char* text;
  };
  const Narrow cases[] = {
      {-643.6980936, 12, "-643.6980936"}, {-643.6980936, 8, "-643.698"}, {-643.6980936, 6, "-643.7"},
      {-643.6980936, 4, "-644"},          {-643.6980936, 3, ""},          {176228511, 9, "176228511"},
      {176228511, 8, "1.76E+08"},         {176228511, 7, "1.8E+08"},      {176228511, 5, "2E+08"},
      {176228511, 4, ""},                 {0.000123456, 6, "0.0001"},     {0.000123456, 5, "1E-04"},
      {123.456, 3, "123"},                {1.7E+20, 5, "2E+20"},          {-2.7E-12, 9, "-2.7E-12"},
      {-2.7E-12, 6, "-3E-12"},
  };
  for (const Narrow& c : cases)
    EXPECT_EQ(xl::GeneralNumberTextWithin(c.value, [&](const std::string& t) { return t.size() <= c.room; }), c.text)
        << c.value << " in " << c.room;
}

}  // namespace

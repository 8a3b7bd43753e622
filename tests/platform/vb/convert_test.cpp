/*
 * Checks the VB-style conversions between numbers, dates, booleans and text, then the type tests
 * and the comparison of Variants. Most tests walk a table of inputs and expected results and print
 * the input when one fails. Refused input is expected to throw vb::RuntimeError, whose number
 * tells a type mismatch from an overflow. Dates are serials: day 0 is 1899-12-30 and the fraction
 * is the time of day.
 */
#include "platform/vb/convert.h"

#include <gtest/gtest.h>

#include "platform/vb/compare.h"
#include "platform/vb/dates.h"

namespace {

using vb::Variant;

// One value with the text expected from CStr and from Str. Str keeps a space where a minus sign
// would stand and drops the zero before the point, so 0.5 gives "0.5" and " .5".
struct TextCase {
  Variant value;
  const char* cstr;
  const char* str;
};

TEST(Convert, NumbersAndValuesToText) {
  // Numbers keep at most 15 significant digits. 123456789012345 has just 15 and is written out,
  // while 1234567890123456 is rounded and takes an exponent. On the small side 0.0001 is still
  // plain and 1.5e-07 is not. An empty Variant is no text for CStr but zero for Str.
  const TextCase cases[] = {
      {Variant(0), "0", " 0"},
      {Variant(42), "42", " 42"},
      {Variant(-7), "-7", "-7"},
      {Variant(0.5), "0.5", " .5"},
      {Variant(-0.5), "-0.5", "-.5"},
      {Variant(1.5), "1.5", " 1.5"},
      {Variant(1e16), "1E+16", " 1E+16"},
      {Variant(1e15), "1E+15", " 1E+15"},
      {Variant(123456789012345.0), "123456789012345", " 123456789012345"},
      {Variant(1234567890123456.0), "1.23456789012346E+15", " 1.23456789012346E+15"},
      {Variant(1.23456789012345e-05), "1.23456789012345E-05", " 1.23456789012345E-05"},
      {Variant(1.5e-07), "1.5E-07", " 1.5E-07"},
      {Variant(0.0001), "0.0001", " .0001"},
      {Variant(0.1 + 0.2), "0.3", " .3"},  // 15 significant digits hide the binary error
      {Variant(1.0 / 3.0), "0.333333333333333", " .333333333333333"},
      {Variant(-0.0), "0", " 0"},
      {Variant(true), "True", "True"},
      {Variant(false), "False", "False"},
      {Variant(), "", " 0"},
      {Variant::Currency(12.5), "12.5", " 12.5"},
      {Variant::Currency(-3), "-3", "-3"},
      {Variant("abc"), "abc", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vb::CStr(c.value), c.cstr) << c.cstr;
    // Str is tried on neither texts nor booleans, so their third column is not compared.
    if (!c.value.IsString() && !c.value.IsBool()) {
      EXPECT_EQ(vb::Str(c.value), c.str) << c.cstr;
    }
  }
  // Null has no text and throws, while an error value is written with its number.
  EXPECT_THROW(vb::CStr(Variant::Null()), vb::RuntimeError);
  EXPECT_EQ(vb::CStr(Variant::Error(2042)), "Error 2042");
}

TEST(Convert, DatesToTextAsTheChineseSystemWritesThem) {
  const double day = vb::SerialOfDay(2025, 1, 5);
  const double time = vb::SerialOfTime(13, 4, 5);
  EXPECT_EQ(vb::CStr(Variant::Date(day)), "2025/1/5");
  EXPECT_EQ(vb::CStr(Variant::Date(day + time)), "2025/1/5 13:04:05");
  // A serial below 1 is written as a time alone; exactly 0 has no time either and is written as
  // its date.
  EXPECT_EQ(vb::CStr(Variant::Date(time)), "13:04:05");
  EXPECT_EQ(vb::CStr(Variant::Date(vb::SerialOfTime(8, 5, 9))), "8:05:09");
  EXPECT_EQ(vb::CStr(Variant::Date(0)), "1899/12/30");
  // The fraction is less than a millisecond short of midnight, so rounding to the second carries
  // into the next day, here also the next year, and the time is left out.
  EXPECT_EQ(vb::CStr(Variant::Date(vb::SerialOfDay(2024, 12, 31) + 0.99999999)), "2025/1/1");
  // Before 1899-12-30 the fraction still counts forward from midnight.
  EXPECT_EQ(vb::CStr(Variant::Date(-1.25)), "1899/12/29 6:00:00");
}

TEST(Convert, ValReadsTheLeadingNumber) {
  // Val skips blanks, tabs and line ends even between digits and stops at the first character that
  // cannot continue the number: "1,234" gives 1 and "1.2.3" gives 1.2. D serves as an exponent
  // like E. Four hex digits are read as a signed 16-bit number, so &HFFFF is -1, but &H10000 is
  // 65536.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12abc", 12},     {" 1 2 3", 123},   {"&H1F", 31},     {"&hff", 255},   {"&HFFFF", -1},
      {"&H10000", 65536}, {"&O17", 15},     {"-3.5e2x", -350}, {"abc", 0},      {"", 0},
      {".5", 0.5},        {"1,234", 1},     {"1e", 1},        {"2D3", 2000},   {"+7", 7},
      {"\t4\n2", 42},     {"1.2.3", 1.2},   {"- 5", -5},      {"12月", 12},    {"&Hxyz", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(c.text), c.value) << c.text;
}

TEST(Convert, IsNumericAndCDblAgree) {
  // Unlike Val, these two want the whole text to be a number: "12abc" and "1 2" are refused.
  // Blanks around the number and thousands separators are allowed.
  const struct {
    Variant value;
    bool numeric;
    double number;
  } cases[] = {
      {Variant("12"), true, 12},           {Variant(" 12.5 "), true, 12.5}, {Variant("-3"), true, -3},
      {Variant("1,234.5"), true, 1234.5},  {Variant("1e3"), true, 1000},    {Variant("&H1F"), true, 31},
      {Variant(".5"), true, 0.5},          {Variant("+.5"), true, 0.5},     {Variant(""), false, 0},
      {Variant("12abc"), false, 0},        {Variant("."), false, 0},        {Variant("-"), false, 0},
      {Variant("1e"), false, 0},           {Variant("1 2"), false, 0},      {Variant("中"), false, 0},
      {Variant(), true, 0},                {Variant(true), true, -1},       {Variant(3.25), true, 3.25},
      {Variant::Null(), false, 0},         {Variant::Date(45000), false, 45000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vb::IsNumeric(c.value), c.numeric) << vb::TypeName(c.value);
    // A date is not numeric, yet CDbl gives its serial, so it is checked here with the numbers.
    if (c.numeric || c.value.IsDate()) {
      EXPECT_DOUBLE_EQ(vb::CDbl(c.value), c.number);
    } else if (c.value.IsNull()) {
      EXPECT_THROW(vb::CDbl(c.value), vb::RuntimeError);
    } else {
      // Caught by hand rather than with EXPECT_THROW, so that the error number and message can be
      // compared too.
      try {
        vb::CDbl(c.value);
        ADD_FAILURE() << "CDbl accepted " << vb::CStr(c.value);
      } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::kTypeMismatch);
        EXPECT_STREQ(e.what(), "类型不匹配");
      }
    }
  }
}

TEST(Convert, HexAndOctalTextsBeyondALongOverflowOrAreNoNumber) {
  // Seventeen hex digits used to wrap around to 1.
  for (const char* text : {"&H100000000", "&HFFFFF1FFFFFFF", "&H10000000000000001", "&O40000000000",
                           " &o7777777777777777777777 "}) {
    double number = 0;
    // Each text needs more than 32 bits: &H100000000 and &O40000000000 are both 2 to the power 32.
    // The two tests answer false, while Val and CDbl throw an overflow.
    EXPECT_FALSE(vb::TryParseNumber(text, number)) << text;
    EXPECT_FALSE(vb::IsNumeric(Variant(text))) << text;
    // The plus sign turns each lambda into a plain function pointer; without it the two would have
    // different types and could not share a list.
    for (auto convert : {+[](const char* t) { return vb::Val(t); }, +[](const char* t) { return vb::CDbl(t); }}) {
      try {
        convert(text);
        ADD_FAILURE() << text << " read as a number";
      } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::kOverflow) << text;
      }
    }
  }
  // Eight hex digits still fit and are read as signed 32-bit: all bits set is -1, and &H7FFFFFFF
  // is the largest positive value.
  EXPECT_DOUBLE_EQ(vb::Val("&HFFFFFFFF"), -1);
  EXPECT_DOUBLE_EQ(vb::CDbl("&H7FFFFFFF"), 2147483647);
  // Beyond the range of a double, so not a number.
  EXPECT_FALSE(vb::IsNumeric(Variant("1e999")));
}

TEST(Convert, WholeNumbersRoundHalfToEven) {
  // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Other fractions go to the
  // nearest whole number.
  const struct {
    double value;
    long rounded;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-1.6, -2}};
  for (const auto& c : cases) {
    EXPECT_EQ(vb::CLng(c.value), c.rounded) << c.value;
    EXPECT_EQ(vb::CInt(c.value), c.rounded) << c.value;
  }
  EXPECT_EQ(vb::CLng("2.5"), 2);
  EXPECT_EQ(vb::CLng(true), -1);
  EXPECT_EQ(vb::CLng(2147483647.0), 2147483647L);
  // The limits are VB's and not those of the C++ types: 32 bits for CLng and 16 for CInt, so 32768
  // is already too large below.
  EXPECT_THROW(vb::CLng(2147483648.0), vb::RuntimeError);
  EXPECT_THROW(vb::CInt(32768), vb::RuntimeError);
  EXPECT_THROW(vb::CLng("x"), vb::RuntimeError);
  // Currency keeps four decimals.
  EXPECT_EQ(vb::CStr(vb::CCur(1.23456)), "1.2346");
}

TEST(Convert, BooleansFromTextAndNumbers) {
  EXPECT_TRUE(vb::CBool("True"));
  EXPECT_TRUE(vb::CBool("true"));
  EXPECT_FALSE(vb::CBool("FALSE"));
  EXPECT_TRUE(vb::CBool("-1"));
  EXPECT_FALSE(vb::CBool("0"));
  // Tested against zero without rounding first; rounded half to even, 0.5 would become 0 and so
  // False.
  EXPECT_TRUE(vb::CBool(0.5));
  EXPECT_FALSE(vb::CBool(Variant()));
  EXPECT_THROW(vb::CBool("yes"), vb::RuntimeError);
}

TEST(Convert, DateTextsAreReadAsTheChineseSystemReadsThem) {
  const double jan5 = vb::SerialOfDay(2025, 1, 5);
  const double t130405 = vb::SerialOfTime(13, 4, 5);
  // With the year last, "1/5/2025" is read month first, but "31/12/2024" day first, since 31 is no
  // month. A two-digit 25 in front is the year 2025, and a missing day means the first. The
  // afternoon marks turn 1 into 13, and 12:30 AM is half past midnight. A time alone gives a
  // serial below 1.
  const struct {
    const char* text;
    double serial;
  } dates[] = {
      {"2025-1-5", jan5},
      {"2025/01/05", jan5},
      {"2025.1.5", jan5},
      {"2025年1月5日", jan5},
      {"1/5/2025", jan5},
      {"25-1-5", jan5},
      {"5-Jan-2025", jan5},
      {"Jan 5, 2025", jan5},
      {"January 5 2025", jan5},
      {"2025-1-5 13:04:05", jan5 + t130405},
      {"2025/1/5 1:04:05 PM", jan5 + t130405},
      {"2025年1月5日 13时4分5秒", jan5 + t130405},
      {"2025-01-05 下午1:04:05", jan5 + t130405},
      {"13:04:05", t130405},
      {"13:04", vb::SerialOfTime(13, 4, 0)},
      {"12:30 AM", vb::SerialOfTime(0, 30, 0)},
      {" 2024-2-29 ", vb::SerialOfDay(2024, 2, 29)},
      {"31/12/2024", vb::SerialOfDay(2024, 12, 31)},
      {"2025年3月", vb::SerialOfDay(2025, 3, 1)},
      {"sept 9 2025", vb::SerialOfDay(2025, 9, 9)},
  };
  for (const auto& c : dates) {
    EXPECT_TRUE(vb::IsDate(c.text)) << c.text;
    EXPECT_DOUBLE_EQ(vb::ToDateSerial(c.text), c.serial) << c.text;
  }
  // Bare numbers are not dates as text, and the day must exist: 2023-2-29 is refused where
  // 2024-2-29 was accepted above. Anything left over after the date or time refuses the whole
  // text.
  const char* notDates[] = {"", "12", "2025", "1.5", "abc", "2025-2-30", "2025-13-1", "25:00",
                            "13:60", "2025-1-5x", "2023-2-29", "12:00 PMX"};
  for (const char* text : notDates) EXPECT_FALSE(vb::IsDate(text)) << text;
  // A plain number is not a date for IsDate, although CDate below turns one into a date.
  EXPECT_FALSE(vb::IsDate(45000));
  EXPECT_TRUE(vb::IsDate(Variant::Date(45000)));
  EXPECT_THROW(vb::CDate("abc"), vb::RuntimeError);
  EXPECT_DOUBLE_EQ(vb::CDate(45000.5).AsDateSerial(), 45000.5);
}

TEST(Convert, TypeTests) {
  EXPECT_TRUE(vb::IsEmpty(Variant()));
  EXPECT_FALSE(vb::IsEmpty(Variant("")));
  EXPECT_TRUE(vb::IsNull(Variant::Null()));
  EXPECT_EQ(vb::VarTypeOf(Variant("x")), 8);
  // In VB's numbering an array adds 8192 to the type of its elements, here 12 for Variant.
  EXPECT_EQ(vb::VarTypeOf(Variant(vb::Array(0, 1))), 8204);
  EXPECT_EQ(vb::TypeName(Variant(1.5)), "Double");
}

TEST(Compare, VariantsCompareAsVbDoes) {
  EXPECT_EQ(vb::Compare(Variant(2), Variant(10.0)), -1);
  EXPECT_EQ(vb::Compare(Variant("2"), Variant("10")), 1);  // texts compare as texts
  EXPECT_EQ(vb::Compare(Variant(100), Variant("1")), -1);  // a number is less than a text
  // An empty Variant equals both zero and the empty text, depending on what stands on the other
  // side.
  EXPECT_EQ(vb::Compare(Variant(), Variant(0)), 0);
  EXPECT_EQ(vb::Compare(Variant(), Variant("")), 0);
  EXPECT_EQ(vb::Compare(Variant(true), Variant(-1)), 0);
  // Without a method given, case counts and "a" sorts after "A".
  EXPECT_EQ(vb::Compare(Variant("abc"), Variant("ABC")), 1);
  EXPECT_EQ(vb::Compare(Variant("abc"), Variant("ABC"), vb::CompareMethod::Text), 0);
  // Null equals nothing, not even another Null.
  EXPECT_FALSE(vb::Equal(Variant::Null(), Variant::Null()));
  EXPECT_TRUE(vb::Equal(Variant::Date(45000), Variant(45000)));
  // Case is also ignored for full-width letters.
  EXPECT_EQ(vb::StrComp("ａＢ", "ＡＢ", vb::CompareMethod::Text), 0);
}

}  // namespace

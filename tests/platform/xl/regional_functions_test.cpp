// The worksheet functions under the computer's regional format, as the spreadsheet program computes
// them on a computer set to that region: texts read as numbers with the region's separators and
// currency symbol (VALUE, arithmetic, criteria), TEXT, FIXED and DOLLAR written in them, CHAR and
// CODE in the region's code page. The expected values are those the program cached in workbooks it
// computed under Russian and Swiss German settings, for the same formulas and inputs.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "platform/system/regional_settings.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/range.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

class RegionalFunctionsTest : public xltest::HostTest {
 protected:
  void SetUp() override {
    // A small database with a criteria heading beside it.
    const char* rows[][3] = {{"Tree", "Height", "Yield"}, {"Apple", "18", "14"}, {"Pear", "12", "10"},
                             {"Cherry", "13", "9"},       {"Apple", "14", "10"}, {"Pear", "9", "8"},
                             {"Apple", "8", "6"}};
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 3; ++c) {
        const std::string cell = std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1);
        Sheet().Range(cell).SetValue(r == 0 || c == 0 ? vb::Variant(std::string(rows[r][c]))
                                                      : vb::Variant(std::stod(rows[r][c])));
      }
    Sheet().Range("E1").SetValue(vb::Variant(std::string("Height")));
  }
  void TearDown() override { sys::UseHostRegional(); }

  // The formula's value as a text (a number in full), or the error it gives.
  std::string Evaluate(const std::string& formula) {
    const vb::Variant v = xl::EvaluateFormula(Sheet(), 20, 1, formula);
    if (v.IsString()) return v.AsString();
    if (v.IsError()) return xl::ErrorLiteral(v.AsErrorCode());
    if (v.IsBool()) return v.AsBool() ? "TRUE" : "FALSE";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v.NumberOrZero());
    return buf;
  }
};

struct Case {
  const char* region;  // "": the host's own
  const char* criterion;  // the criteria cell E2 (nullptr: none)
  const char* formula;
  const char* expected;
};

TEST_F(RegionalFunctionsTest, FunctionsFollowTheRegionsFormat) {
  const Case cases[] = {
      // Russian: a decimal comma, blanks between digit groups, "р." after the amount, code page 1251.
      {"ru-RU", nullptr, "=VALUE(\"123,55\")", "123.55"},
      {"ru-RU", nullptr, "=VALUE(\"100 000 000\")", "100000000"},
      {"ru-RU", nullptr, "=VALUE(\"- 123 456E-12\")", "-1.23456e-07"},
      {"ru-RU", nullptr, "=VALUE(\"1,234e6\")", "1234000"},
      {"ru-RU", nullptr, "=VALUE(\"-1 234,57р.\")", "-1234.57"},
      {"ru-RU", nullptr, "=VALUE(\"12,5%\")", "0.125"},
      {"ru-RU", nullptr, "=\"1,5\"+1", "2.5"},
      {"ru-RU", nullptr, "=NUMBERVALUE(\"1 234,5\")", "1234.5"},
      {"ru-RU", nullptr, "=TEXT(0.000777777777777777,\"@\")", "0,000777778"},
      {"ru-RU", nullptr, "=TEXT(-777777777777.777,\"@\")", "-7,77778E+11"},
      {"ru-RU", nullptr, "=TEXT(1234.5,\"#,##0.00\")", "1 234,50"},
      {"ru-RU", nullptr, "=1.5&\"\"", "1,5"},
      {"ru-RU", nullptr, "=FIXED(1234.3456)", "1 234,35"},
      {"ru-RU", nullptr, "=FIXED(12345.34,3,TRUE)", "12345,340"},
      {"ru-RU", nullptr, "=DOLLAR(123)", "123,00р."},
      {"ru-RU", nullptr, "=DOLLAR(-1234.567)", "-1 234,57р."},
      {"ru-RU", nullptr, "=DOLLAR(123345.2346,-3)", "123 000р."},
      {"ru-RU", nullptr, "=CHAR(244)&CHAR(184)", "фё"},
      {"ru-RU", nullptr, "=CODE(\"ёж\")", "184"},
      {"ru-RU", nullptr, "=CODE(\"ö\")", "63"},
      {"ru-RU", nullptr, "=COUNTIF(B2:B7,\">10,5\")", "4"},
      {"ru-RU", ">10,5", "=DSUM(A1:C7,\"Yield\",E1:E2)", "43"},
      // Swiss German: a decimal point, apostrophes between groups, "SFr. " before the amount.
      {"de-CH", nullptr, "=VALUE(\"100'000'000\")", "100000000"},
      {"de-CH", nullptr, "=VALUE(\"1'234.567e6\")", "1234567000"},
      {"de-CH", nullptr, "=VALUE(\"-123'456E-12\")", "-1.23456e-07"},
      {"de-CH", nullptr, "=VALUE(\"1,5\")", "#VALUE!"},
      {"de-CH", nullptr, "=FIXED(1234567891234.56,2,FALSE)", "1'234'567'891'234.56"},
      {"de-CH", nullptr, "=DOLLAR(123)", "SFr. 123.00"},
      {"de-CH", nullptr, "=DOLLAR(-1234.567)", "SFr. -1'234.57"},
      {"de-CH", nullptr, "=VALUE(\"SFr. -1'234.57\")", "-1234.57"},
      {"de-CH", nullptr, "=TEXT(1234.5,\"#,##0.00\")", "1'234.50"},
      {"de-CH", nullptr, "=CODE(\"ё\")", "63"},
      {"de-CH", nullptr, "=CODE(\"ü\")&CHAR(167)", "252§"},
      // A criterion takes no digit groups outside the host's own format: the program's DSUM left
      // "<1'000" a text on a Swiss computer.
      {"de-CH", "<1'000", "=DSUM(A1:C7,\"Yield\",E1:E2)", "0"},
      // German: a decimal comma, points between groups, " €" after the amount.
      {"de-DE", nullptr, "=VALUE(\"1.234,5\")", "1234.5"},
      {"de-DE", nullptr, "=IFERROR(VALUE(\"5.7.1998\"),0)=571998", "FALSE"},
      {"de-DE", nullptr, "=FIXED(1234.5,1)", "1.234,5"},
      {"de-DE", nullptr, "=DOLLAR(-1234.567)", "-1.234,57 €"},
      {"de-DE", ">10,0", "=DSUM(A1:C7,\"Yield\",E1:E2)", "43"},
      {"de-DE", nullptr, "=SUMIF(B2:B7,\"<12,5\",C2:C7)", "24"},
      // A computer set to en-US writes and reads numbers as the host's own does; its code page has
      // no double-byte codes.
      {"en-US", nullptr, "=VALUE(\"1,234.5\")", "1234.5"},
      {"en-US", nullptr, "=DOLLAR(-1234.567)", "($1,234.57)"},
      {"en-US", nullptr, "=TEXT(1234.5,\"#,##0.00\")&CODE(\"ё\")", "1,234.5063"},
      {"en-US", "<1,000", "=DSUM(A1:C7,\"Yield\",E1:E2)", "57"},
      // The host's own format stays as it was.
      {"", nullptr, "=TEXT(1234.5,\"#,##0.00\")&CODE(\"ё\")&DOLLAR(-1)", "1,234.5042967($1.00)"},
  };
  for (const Case& c : cases) {
    if (*c.region) ASSERT_TRUE(sys::UseRegional(c.region)) << c.region;
    else sys::UseHostRegional();
    Sheet().Range("E2").SetValue(c.criterion ? vb::Variant(std::string(c.criterion)) : vb::Variant());
    EXPECT_EQ(Evaluate(c.formula), c.expected) << c.region << " " << c.formula;
  }
}

// Criteria, lookups and SEARCH tell no letter from its other case in any region, as the host's "="
// does: the program's results for these texts (COUNTIF 1, VLOOKUP 20, SUMIF 40, MATCH 1) are the same
// whatever the computer's region.
TEST_F(RegionalFunctionsTest, LetterCaseIsAsideInEveryRegion) {
  const char* texts[] = {"É", "москва", "ÄRGER", "Ωmega"};
  for (int i = 0; i < 4; ++i) {
    Sheet().Range("G" + std::to_string(i + 1)).SetValue(vb::Variant(std::string(texts[i])));
    Sheet().Range("H" + std::to_string(i + 1)).SetValue(vb::Variant(20.0 * i));
  }
  const std::pair<const char*, const char*> cases[] = {
      {"=COUNTIF(G1:G4,\"é\")", "1"},          {"=VLOOKUP(\"МОСКВА\",G1:H4,2,0)", "20"},
      {"=SUMIF(G1:G4,\"ärger\",H1:H4)", "40"},  {"=MATCH(\"ωMEGA\",G1:G4,0)", "4"},
      {"=SEARCH(\"С\",\"москва\")", "3"},
  };
  for (const char* region : {"", "ru-RU", "de-DE", "de-CH", "en-US"}) {
    if (*region) ASSERT_TRUE(sys::UseRegional(region)) << region;
    else sys::UseHostRegional();
    for (const auto& [formula, expected] : cases) EXPECT_EQ(Evaluate(formula), expected) << region << " " << formula;
  }
}

// The common regions as the computer's locale data gives them: a day written with the day first
// where the region writes it so (its year first where it writes that), a decimal comma where the
// region has one, month names in the region's language, amounts in its currency and form, texts in
// bytes in its code page. 31 December 2023 is day 45291.
TEST_F(RegionalFunctionsTest, TheCommonRegionsReadAndWriteInTheirOwnForms) {
  const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> regions[] = {
      {"en-GB", {{"=DATEVALUE(\"31/12/2023\")", "45291"}, {"=DATEVALUE(\"31 December 2023\")", "45291"},
                 {"=DATEVALUE(\"30 Sep 2023\")=DATEVALUE(\"30 Sept 2023\")", "TRUE"},
                 {"=VALUE(\"1,234.5\")", "1234.5"}, {"=DOLLAR(-1234.567)", "-£1,234.57"}}},
      {"en-AU", {{"=DATEVALUE(\"31/12/2023\")", "45291"}, {"=DATEVALUE(\"31 Dec 2023\")", "45291"},
                 {"=DOLLAR(1234.567)", "$1,234.57"}}},
      {"en-NZ", {{"=DATEVALUE(\"31/12/2023\")", "45291"}, {"=\"31/12/2023\"+1", "45292"},
                 {"=DATEVALUE(\"31-Dec-2023\")", "45291"}, {"=VALUE(\"1,5\")", "15"}}},
      {"en-IN", {{"=DATEVALUE(\"31/12/2023\")", "45291"}, {"=DOLLAR(-1234.567)", "-₹1,234.57"}}},
      {"en-CA", {{"=DATEVALUE(\"2023-12-31\")", "45291"}, {"=DATEVALUE(\"December 31, 2023\")", "45291"}}},
      {"fr-FR", {{"=DATEVALUE(\"31/12/2023\")", "45291"}, {"=DATEVALUE(\"31 décembre 2023\")", "45291"},
                 {"=DATEVALUE(\"31 déc. 2023\")", "45291"}, {"=VALUE(\"1 234,5\")", "1234.5"},
                 {"=\"1,5\"*2", "3"}, {"=FIXED(1234.5,1)", "1 234,5"}, {"=DOLLAR(-1234.567)", "-1 234,57 €"}}},
      {"es-ES", {{"=DATEVALUE(\"31/12/2023\")", "45291"}, {"=DATEVALUE(\"31-dic-2023\")", "45291"},
                 {"=VALUE(\"1.234,5\")", "1234.5"}, {"=DOLLAR(-1234.567)", "-1.234,57 €"}}},
      {"it-IT", {{"=DATEVALUE(\"31/12/2023\")", "45291"}, {"=DATEVALUE(\"31 dicembre 2023\")", "45291"},
                 {"=VALUE(\"1.234,5\")", "1234.5"}}},
      {"pt-BR", {{"=DATEVALUE(\"31/12/2023\")", "45291"}, {"=DATEVALUE(\"31 dezembro 2023\")", "45291"},
                 {"=VALUE(\"1.234,5\")", "1234.5"}, {"=DOLLAR(-1234.567)", "-R$ 1.234,57"}}},
      {"nl-NL", {{"=DATEVALUE(\"31-12-2023\")", "45291"}, {"=DATEVALUE(\"31 december 2023\")", "45291"},
                 {"=VALUE(\"1.234,5\")", "1234.5"}, {"=DOLLAR(-1234.567)", "€ -1.234,57"}}},
      {"pl-PL", {{"=DATEVALUE(\"31.12.2023\")", "45291"}, {"=DATEVALUE(\"31/12/2023\")", "45291"},
                 {"=VALUE(\"1 234,5\")", "1234.5"}, {"=DOLLAR(-1234.567)", "-1 234,57 zł"},
                 {"=CODE(\"ł\")", "179"}}},
      {"ja-JP", {{"=DATEVALUE(\"2023/12/31\")", "45291"}, {"=DATEVALUE(\"31/12/2023\")", "#VALUE!"},
                 {"=CODE(\"あ\")", "33440"}}},
      {"zh-CN", {{"=DATEVALUE(\"2023/12/31\")", "45291"}, {"=DATEVALUE(\"2023年12月31日\")", "45291"},
                 {"=CODE(\"中\")", "54992"}}},
      {"zh-TW", {{"=DATEVALUE(\"2023/12/31\")", "45291"}, {"=CODE(\"中\")", "42148"}}},
      {"ko-KR", {{"=DATEVALUE(\"2023-12-31\")", "45291"}, {"=CODE(\"가\")", "45217"}}},
  };
  for (const auto& [region, cases] : regions) {
    ASSERT_TRUE(sys::UseRegional(region)) << region;
    for (const auto& [formula, expected] : cases) EXPECT_EQ(Evaluate(formula), expected) << region << " " << formula;
  }
  // Each region's names, as its computer writes them: the first month and the first day of the week.
  const std::tuple<const char*, const char*, const char*, const char*> names[] = {
      {"en-GB", "January", "Sunday", "Sun"},   {"fr-FR", "janvier", "dimanche", "dim."},
      {"de-DE", "Januar", "Sonntag", "So"},     {"ja-JP", "1月", "日曜日", "日"},
      {"ko-KR", "1월", "일요일", "일"},         {"zh-CN", "一月", "星期日", "周日"}};
  for (const auto& [region, month, day, shortDay] : names) {
    ASSERT_TRUE(sys::UseRegional(region)) << region;
    EXPECT_EQ(sys::Regional().months[0], month) << region;
    EXPECT_EQ(sys::Regional().days[0], day) << region;
    EXPECT_EQ(sys::Regional().dayAbbreviations[0], shortDay) << region;
  }
}

// A locale name is read with an underscore too; an unknown one changes nothing.
TEST_F(RegionalFunctionsTest, UnknownRegionKeepsTheFormat) {
  ASSERT_TRUE(sys::UseRegional("ru_RU"));
  EXPECT_FALSE(sys::UseRegional("xx-YY"));
  EXPECT_EQ(sys::Regional().name, "ru-RU");
  EXPECT_EQ(Evaluate("=FIXED(1234.5)"), "1 234,50");
  sys::UseHostRegional();
  EXPECT_EQ(Evaluate("=FIXED(1234.5)"), "1,234.50");
}

}  // namespace

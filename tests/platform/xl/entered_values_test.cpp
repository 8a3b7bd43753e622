// The one rule for a value written into a cell: of no item, a text stays that text unless it is a
// number's own General text; of an item, the item's kind decides.
#include <gtest/gtest.h>

#include <string>

#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/xl/model/paste_values.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

using xl::ValueKind;

// The kind and text of a value: "text 0012", "number 2.5", "logical True", "date 2026-03-04".
std::string KindOf(const vb::Variant& v) {
  if (v.IsString()) return "text " + v.AsString();
  if (v.IsBool()) return std::string("logical ") + (v.AsBool() ? "True" : "False");
  if (v.IsDate()) return "date " + vb::Format(v, "yyyy-mm-dd");
  if (v.IsNumber()) return "number " + vb::CStr(v);
  return "other";
}

struct Case {
  ValueKind kind;
  const char* text;
  const char* expected;
};

TEST(EnteredValue, EachKindDecidesWhatATextIs) {
  const Case cases[] = {
      // No item: only a number's own General text is that number.
      {ValueKind::None, "10", "number 10"},
      {ValueKind::None, "2.5", "number 2.5"},
      {ValueKind::None, "-3", "number -3"},
      {ValueKind::None, "0.25", "number 0.25"},
      {ValueKind::None, "0012", "text 0012"},
      {ValueKind::None, "007", "text 007"},
      {ValueKind::None, "1-2", "text 1-2"},
      {ValueKind::None, "3/4", "text 3/4"},
      {ValueKind::None, "1e3", "text 1e3"},
      {ValueKind::None, "1E+3", "text 1E+3"},
      {ValueKind::None, ".5", "text .5"},
      {ValueKind::None, "2.50", "text 2.50"},
      {ValueKind::None, "+3", "text +3"},
      {ValueKind::None, " 10", "text  10"},
      {ValueKind::None, "10 ", "text 10 "},
      {ValueKind::None, "-0", "text -0"},
      {ValueKind::None, "123456789012345678", "text 123456789012345678"},
      {ValueKind::None, "=1+1", "text =1+1"},
      {ValueKind::None, "'q", "text 'q"},
      {ValueKind::None, "TRUE", "text TRUE"},
      {ValueKind::None, "inf", "text inf"},
      {ValueKind::None, "", "text "},
      // A text item keeps every text.
      {ValueKind::Text, "10", "text 10"},
      {ValueKind::Text, "2.5", "text 2.5"},
      // A number item reads every number text, whatever it looks like.
      {ValueKind::Number, "2.5", "number 2.5"},
      {ValueKind::Number, "0012", "number 12"},
      {ValueKind::Number, "1e3", "number 1000"},
      {ValueKind::Number, "1-2", "text 1-2"},
      {ValueKind::Number, "=1+1", "text =1+1"},
      {ValueKind::Number, "", "text "},
      // A date item reads a date's text.
      {ValueKind::Date, "2026-03-04", "date 2026-03-04"},
      {ValueKind::Date, "0012", "text 0012"},
      // A logical item: the save's truth values.
      {ValueKind::Logical, "1", "logical True"},
      {ValueKind::Logical, "TRUE", "logical True"},
      {ValueKind::Logical, "True", "logical True"},
      {ValueKind::Logical, "0", "logical False"},
      {ValueKind::Logical, "FALSE", "logical False"},
      {ValueKind::Logical, "是", "text 是"},
      {ValueKind::Logical, "", "text "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KindOf(xl::EnteredValue(vb::Variant(c.text), c.kind)), c.expected)
        << "kind " << static_cast<int>(c.kind) << " text \"" << c.text << "\"";
}

TEST(EnteredValue, ValuesThatAreNoTextsStayWhatTheyAre) {
  for (ValueKind kind : {ValueKind::None, ValueKind::Text, ValueKind::Number, ValueKind::Date, ValueKind::Logical}) {
    EXPECT_EQ(KindOf(xl::EnteredValue(vb::Variant(2.5), kind)), "number 2.5");
    EXPECT_EQ(KindOf(xl::EnteredValue(vb::Variant(true), kind)), "logical True");
  }
}

using EnteredValuesTest = xltest::HostTest;

TEST_F(EnteredValuesTest, ATableGoesInByTheRuleAndTheCallersTableStaysAsItIs) {
  vb::Array table(1, 1, 1, 4);
  const char* texts[] = {"10", "0012", "1-2", "=1+1"};
  for (long c = 1; c <= 4; ++c) table(1, c) = vb::Variant(texts[c - 1]);
  const vb::Variant values(table);
  xl::PutEntered(Sheet().Range("A1:D1"), values);
  EXPECT_EQ(KindOf(Sheet().Range("A1").Value()), "number 10");
  EXPECT_EQ(KindOf(Sheet().Range("B1").Value()), "text 0012");
  EXPECT_EQ(KindOf(Sheet().Range("C1").Value()), "text 1-2");
  EXPECT_EQ(KindOf(Sheet().Range("D1").Value()), "text =1+1");
  EXPECT_FALSE(Sheet().Range("D1").HasFormula());
  EXPECT_EQ(KindOf(values.AsArray()(1, 1)), "text 10");
  xl::PutEntered(Sheet().Range("E1"), vb::Variant("2.5"), ValueKind::Number);
  Sheet().Range("F1").SetFormula(vb::Variant("=SUM(A1:E1)"));
  EXPECT_EQ(KindOf(Sheet().Range("F1").Value()), "number 12.5");
  // A row given as a one-dimensional array, its last value too.
  vb::Array row(0, 2);
  const char* rowTexts[] = {"0012", "=1+1", "10"};
  for (long i = 0; i <= 2; ++i) row(i) = vb::Variant(rowTexts[i]);
  xl::PutEntered(Sheet().Range("A2:C2"), vb::Variant(row));
  EXPECT_EQ(KindOf(Sheet().Range("A2").Value()), "text 0012");
  EXPECT_EQ(KindOf(Sheet().Range("B2").Value()), "text =1+1");
  EXPECT_EQ(KindOf(Sheet().Range("C2").Value()), "number 10");
}

}  // namespace

// Formulas written in R1C1 notation, read from the cell that receives them.
#include <gtest/gtest.h>

#include "platform/xl/model/calculation.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

using xltest::HostTest;
using R1C1FormulaTest = HostTest;

TEST(R1C1Formula, ReferencesBecomeA1FromTheReceivingCell) {
  struct Case {
    const char* formula;
    long row, col;
    const char* a1;
  };
  const Case cases[] = {
      {"=R1C1", 5, 5, "=$A$1"},
      {"=RC[-1]*2", 3, 2, "=A3*2"},
      {"=SUM(R[-2]C:R[-1]C)", 5, 3, "=SUM(C3:C4)"},
      {"=R2C[1]+rc28", 4, 1, "=B$2+$AB4"},
      {"=Sheet2!R[1]C", 1, 1, "=Sheet2!A2"},
      // whole rows and columns, alone or as a range
      {"=SUM(R2)", 9, 9, "=SUM($2:$2)"},
      {"=SUM(C[1]:C[2])", 1, 1, "=SUM(B:C)"},
      // functions and names that begin like a reference, texts and quoted sheet names stay
      {"=ROUND(RC[1],2)&ROW()", 1, 1, "=ROUND(B1,2)&ROW()"},
      {"=COUNT(Results!R1C1)", 2, 2, "=COUNT(Results!$A$1)"},
      {"=\"R1C1 \"\"RC\"\"\"&'R1C1'!RC", 2, 2, "=\"R1C1 \"\"RC\"\"\"&'R1C1'!B2"},
      // a structured reference's brackets hold column names, not references
      {"=SUM(T[[#This Row],[R1]])+Tbl[C2]+RC[1]", 2, 2, "=SUM(T[[#This Row],[R1]])+Tbl[C2]+C2"},
      // outside the sheet
      {"=R[-1]C", 1, 1, "=#REF!"},
      {"=RC[-3]", 1, 2, "=#REF!"},
  };
  for (const Case& c : cases) EXPECT_EQ(xl::FormulaR1C1ToA1(c.formula, c.row, c.col), c.a1) << c.formula;
}

TEST_F(R1C1FormulaTest, SettingItFillsEveryCellOfEveryArea) {
  Sheet().Range("A1:A3").SetValue(vb::Variant(2));
  // A formula, read from each cell in turn.
  Sheet().Range("B1:B2,D3").SetFormulaR1C1(vb::Variant("=RC1*10"));
  EXPECT_EQ(Sheet().Range("B2").Formula().AsString(), "=$A2*10");
  EXPECT_EQ(Sheet().Range("D3").Formula().AsString(), "=$A3*10");
  EXPECT_EQ(Sheet().Range("B1").Text(), "20");
  // A constant text goes into every cell as it is, angle brackets and all.
  Sheet().Range("C1:C3").SetFormulaR1C1(vb::Variant("张三<a@b.com>;李四<c@d.com>"));
  EXPECT_EQ(Sheet().Range("C3").Text(), "张三<a@b.com>;李四<c@d.com>");
  EXPECT_FALSE(Sheet().Range("C3").HasFormula());
  // An array: each formula from the cell it fills; the caller's array is left alone.
  vb::Variant rows{vb::Array(1, 1, 1, 2)};
  rows.AsArray()(1, 1) = vb::Variant("=RC[-1]");
  rows.AsArray()(1, 2) = vb::Variant(7);
  Sheet().Range("F1:G1").SetFormulaR1C1(rows);
  EXPECT_EQ(Sheet().Range("F1").Formula().AsString(), "=E1");
  EXPECT_EQ(Sheet().Range("G1").Text(), "7");
  EXPECT_EQ(rows.AsArray()(1, 1).AsString(), "=RC[-1]");
  // The empty value empties the cells.
  Sheet().Range("C1:C2").SetFormulaR1C1(vb::Variant(""));
  EXPECT_EQ(Sheet().Range("C1").Text(), "");
}

}  // namespace

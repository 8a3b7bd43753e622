// Formulas over whole columns: evaluated over what the sheet holds, the empty cells below counted
// where the program counts them, with no limit of the host that changes their value, and kept true
// by recalculation; array formulas over whole columns compute rather than keep their file's value.
#include <gtest/gtest.h>

#include <string>

#include "platform/xl/formula/formula.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"

namespace xl {
namespace {

class WholeColumnFormulasTest : public xltest::HostTest {
 protected:
  void Type(const std::string& cell, const std::string& text) { app.EnterText(Sheet().Range(cell), text); }
  vb::Variant Shown(const std::string& cell) { return Sheet().Range(cell).Value(); }
};

// The common idioms over a whole column Q (3, -1, x, 7 in Q2:Q5; 1, 10, 100, 1000 beside them in R):
// each gives the program's value, and again after Q3 changes and a value lands in Q1000000. A text
// is above every number; a whole column's empty cells are counted as empty.
TEST_F(WholeColumnFormulasTest, WholeColumnsGiveTheirValueAndFollowChanges) {
  const char* q[] = {"3", "-1", "x", "7"};
  const char* r[] = {"1", "10", "100", "1000"};
  for (int i = 0; i < 4; ++i) {
    Type("Q" + std::to_string(i + 2), q[i]);
    Type("R" + std::to_string(i + 2), r[i]);
  }
  struct Case {
    const char* formula;
    vb::Variant before, after;
  } cases[] = {
      {"=SUMPRODUCT((Q:Q>0)*1)", 3.0, 5.0},
      {"=SUMPRODUCT(--(Q:Q<>\"\"))", 4.0, 5.0},
      {"=SUMPRODUCT(--(Q:Q=\"\"))", 1048572.0, 1048571.0},
      {"=SUMPRODUCT(ROW(Q:Q)*(Q:Q<>\"\"))", 14.0, 1000014.0},
      {"=TEXTJOIN(\",\",TRUE,Q:Q)", "3,-1,x,7", "3,5,x,7,1"},
      {"=CONCAT(Q:Q)", "3-1x7", "35x71"},
      {"=SUMPRODUCT(($Q$1:$Q$100000>4)*$R$1:$R$100000)", 1100.0, 1110.0},
      // Over a million delimiters make a text longer than a cell holds.
      {"=TEXTJOIN(\",\",FALSE,Q:Q)", vb::Variant::Error(kErrValue), vb::Variant::Error(kErrValue)},
  };
  long row = 1;
  for (const Case& c : cases) Sheet().Cells(row++, 1).SetFormula(c.formula);
  row = 1;
  for (const Case& c : cases) EXPECT_EQ(Sheet().Cells(row++, 1).Value(), c.before) << c.formula;
  Type("Q3", "5");
  Type("Q1000000", "1");
  row = 1;
  for (const Case& c : cases) EXPECT_EQ(Sheet().Cells(row++, 1).Value(), c.after) << c.formula;
}

// Array formulas a file gives with values that are no longer true: calculated whole they give what
// their cells make them, and changes reach them.
TEST_F(WholeColumnFormulasTest, ArrayFormulasOverWholeColumnsComputeRatherThanKeepTheirFilesValue) {
  Worksheet& ws = Sheet();
  const double a[] = {1, 2, 1}, b[] = {4, 5, 5};
  for (int i = 0; i < 3; ++i) {
    ws.Store().SetValue(i + 1, 1, a[i]);
    ws.Store().SetValue(i + 1, 2, b[i]);
  }
  ws.Store().SetFormula(1, 4, "=SUM(IF(A:A>1,1,0))", vb::Variant(99.0));
  ws.Store().SetFormula(2, 4, "=INDEX(B:B,MATCH(1,(A:A=1)*(B:B=5),0))", vb::Variant(77.0));
  ws.ArrayFormulas().push_back({Area{1, 4, 1, 4}, "", false, {}});
  ws.ArrayFormulas().push_back({Area{2, 4, 2, 4}, "", false, {}});
  CalculateOnOpen(*wb, false);
  app.CalculateFull();
  EXPECT_EQ(Shown("D1"), vb::Variant(1.0));
  EXPECT_EQ(Shown("D2"), vb::Variant(5.0));
  Type("A3", "2");
  EXPECT_EQ(Shown("D1"), vb::Variant(2.0));
  EXPECT_EQ(Shown("D2"), vb::Variant::Error(kErrNA));
  Type("B1", "5");
  EXPECT_EQ(Shown("D2"), vb::Variant(5.0));
}

}  // namespace
}  // namespace xl

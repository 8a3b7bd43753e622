// Formula evaluation and the shift of references on copy.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "platform/xl/formula/formula.h"

namespace xl {
namespace {

// A workbook of two sheets held in maps.
class MapCells : public FormulaCells {
 public:
  std::vector<std::string> sheets{"Sheet1", "数据"};
  std::map<std::tuple<int, long, long>, vb::Variant> cells;
  std::map<std::string, std::string> names;

  void Set(int sheet, const std::string& a1, vb::Variant v) {
    Area a;
    ASSERT_TRUE(ParseArea(a1, a));
    cells[{sheet, a.row1, a.col1}] = std::move(v);
  }
  int SheetIndex(std::string_view name) const override {
    for (std::size_t i = 0; i < sheets.size(); ++i)
      if (sheets[i] == name) return static_cast<int>(i);
    return -1;
  }
  vb::Variant Value(int sheet, long row, long col) const override {
    auto it = cells.find({sheet, row, col});
    return it == cells.end() ? vb::Variant() : it->second;
  }
  void ForEachValue(int sheet, const Area& area,
                    const std::function<void(long, long, const vb::Variant&)>& visit) const override {
    for (const auto& [key, v] : cells) {
      auto [s, r, c] = key;
      if (s == sheet && area.Contains(r, c)) visit(r, c, v);
    }
  }
  bool DefinedName(std::string_view name, int, std::string& refersTo) const override {
    auto it = names.find(std::string(name));
    if (it == names.end()) return false;
    refersTo = it->second;
    return true;
  }
};

class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A1:A3 = 1, 2, 3; B1:B3 = apple, pear, 中文; C1 = TRUE; D1 = #N/A.
    cells_.Set(0, "A1", 1.0);
    cells_.Set(0, "A2", 2.0);
    cells_.Set(0, "A3", 3.0);
    cells_.Set(0, "B1", "apple");
    cells_.Set(0, "B2", "pear");
    cells_.Set(0, "B3", "中文");
    cells_.Set(0, "C1", true);
    cells_.Set(0, "D1", vb::Variant::Error(kErrNA));
    cells_.Set(1, "A1", 10.0);
    cells_.Set(1, "B1", "十");
    cells_.names["Fruit"] = "=Sheet1!$B$1:$B$3";
    cells_.names["Rate"] = "=0.5";
  }
  vb::Variant Eval(const std::string& f) { return EvaluateFormula(f, cells_, 0, 10, 5); }
  MapCells cells_;
};

TEST_F(FormulaTest, ComputesTheFunctionsAndOperators) {
  struct Case {
    const char* formula;
    vb::Variant expected;
  } cases[] = {
      {"=SUM(A1:A3)", 6.0},
      {"=SUM(A1:B3,10)", 16.0},
      {"=AVERAGE(A1:A3)", 2.0},
      {"=COUNT(A1:C3)", 3.0},
      {"=COUNTA(A1:C3)", 7.0},
      {"=MAX(A1:A3)", 3.0},
      {"=MIN(A1:A3,-4)", -4.0},
      {"=MAX(B1:B3)", 0.0},
      {"=IF(A1>0,\"yes\",\"no\")", "yes"},
      {"=IF(A1>5,\"yes\")", false},
      {"=ROUND(2.675,2)", 2.68},
      {"=ROUND(-2.5,0)", -3.0},
      {"=ROUND(1234.5,-2)", 1200.0},
      {"=VLOOKUP(2,A1:B3,2,FALSE)", "pear"},
      {"=VLOOKUP(2.5,A1:B3,2)", "pear"},
      {"=INDEX(B1:B3,MATCH(3,A1:A3,0))", "中文"},
      {"=INDEX(A1:B3,2,2)", "pear"},
      {"=MATCH(\"PEAR\",B1:B3,0)", 2.0},
      {"=1+2*3^2", 19.0},
      {"=-2^2", 4.0},
      {"=(1+2)*3", 9.0},
      {"=50%", 0.5},
      {"=B1&\"-\"&A2", "apple-2"},
      {"=B3&\"字\"", "中文字"},
      {"=\"a\"\"b\"", "a\"b"},
      {"=A1=1", true},
      {"=\"abc\"<\"ABD\"", true},
      {"=B1<>\"APPLE\"", false},
      {"=数据!A1*2", 20.0},
      {"='数据'!B1&A1", "十1"},
      {"=SUM(Fruit)+Rate", 0.5},
      {"=COUNTA(Fruit)", 3.0},
      {"=E5", 0.0},
      {"=LEN(B3)", 2.0},
      {"=COUNTIF(A1:A3,\">1\")", 2.0},
      {"=COUNTIF(B1:B3,\"p*\")", 1.0},
      {"=AND(A1=1,NOT(C1=FALSE))", true},
      {"=MOD(-7,3)", 2.0},
      {"=ISNUMBER(SEARCH(\"PP\",B1))", true},
      {"=SUM(A:A)", 6.0},
      {"=--A2", 2.0},
      {"=-50%", -0.5},
      {"=COUNTIF(B1:B3,\"*a*r\")", 1.0},
      {"=COUNTIF(B1:B3,\"~*\")", 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), c.expected) << c.formula;
}

TEST_F(FormulaTest, FailuresBecomeTheHostsErrorValues) {
  struct Case {
    const char* formula;
    int code;
  } cases[] = {
      {"=1/0", kErrDiv0},
      {"=AVERAGE(B1:B3)", kErrDiv0},
      {"=A1+B1", kErrValue},
      {"=SUM(D1,A1)", kErrNA},
      {"=D1&\"x\"", kErrNA},
      {"=VLOOKUP(9,A1:B3,2,FALSE)", kErrNA},
      {"=VLOOKUP(1,A1:B3,3,FALSE)", kErrRef},
      {"=INDEX(A1:A3,4)", kErrRef},
      {"=Nowhere!A1", kErrRef},
      {"=NOSUCHFUNCTION(1)", kErrName},
      {"=NoSuchName+1", kErrName},
      {"=SUM(1,", kErrName},
      {"=(-1)^0.5", kErrNum},
      {"=#DIV/0!", kErrDiv0},
      {"=--A1+", kErrName},
      {"=7777777777777777777777777E388", kErrName},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), vb::Variant::Error(c.code)) << c.formula;
}

TEST_F(FormulaTest, ALineReferenceMeetsTheFormulasRow) {
  // In row 2, =A1:A3*10 takes A2 (implicit intersection); outside the rows it fails.
  EXPECT_EQ(EvaluateFormula("=A1:A3*10", cells_, 0, 2, 5), vb::Variant(20.0));
  EXPECT_EQ(EvaluateFormula("=A1:A3*10", cells_, 0, 7, 5), vb::Variant::Error(kErrValue));
}

TEST_F(FormulaTest, DeepOrLongInputIsRefusedNotFatal) {
  // Nesting past the host's own limits is refused rather than exhausting the stack.
  std::string deep(30000, '(');
  EXPECT_EQ(Eval("=" + deep + "1" + std::string(30000, ')')), vb::Variant::Error(kErrName));
  EXPECT_EQ(Eval("=" + std::string(30000, '-') + "1"), vb::Variant(1.0));
  cells_.Set(0, "B4", std::string(2000, 'a'));
  EXPECT_EQ(Eval("=COUNTIF(B4,\"" + std::string(30, '*') + "b\")"), vb::Variant(0.0));
}

TEST_F(FormulaTest, ArraysOfRowsAndColumnsMapThroughFunctionsAndOperators) {
  struct Case {
    std::string formula;
    vb::Variant expected;
  } cases[] = {
      {"=ROW(A2:A5)", 2.0},  // one value wanted: the array's first
      {"=SUMPRODUCT(ROW(A1:A4))", 10.0},
      {"=COUNT(ROW(A1:A3))", 3.0},
      {"=SUMPRODUCT(COLUMN(B1:D1))", 9.0},
      {"=SUMPRODUCT(ROW(INDIRECT(\"1:\"&LEN(B1))))", 15.0},
      {"=SUMPRODUCT(ROW(INDIRECT(\"数据!B2:C3\")))", 5.0},
      {"=SUMPRODUCT(SEARCH(MID(B1,ROW(INDIRECT(\"1:5\")),1),\"ELPA\"))", 13.0},
      {"=ISNUMBER(SUMPRODUCT(FIND(MID(B1,ROW(INDIRECT(\"1:5\")),1),\"ELPA\")))", false},
      {"=SUMPRODUCT(LEN(MID(B3,ROW(A1:A2),1)))", 2.0},
      {"=COUNT(SEARCH(MID(\"a-c\",ROW(A1:A3),1),\"abc\"))", 2.0},
      {"=SUMPRODUCT(ISNUMBER(SEARCH(MID(\"a*c\",ROW(A1:A3),1),\"abc\"))*1)", 3.0},
      {"=SUMPRODUCT(ROW(A1:A3)+COLUMN(A1:B1))", 21.0},  // a column and a row make a block
      {"=SUMPRODUCT(A1:A3,A1:A3)", 14.0},
      {"=SUMPRODUCT(A:A,A:A)", 14.0},
      {"=SUMPRODUCT(B1:B3)", 0.0},
      {"=SUMPRODUCT(7)", 7.0},
      {"=AND(ROW(A1:A3)>0)", true},
      {"=AND(ROW(A1:A3)>1)", false},
      {"=OR(ROW(A1:A3)=3)", true},
      {"=SUM(ROW(A1:A3)*2)", 12.0},
      {"=SEARCH(\"p*e\",B1)", 2.0},
      {"=SEARCH(\"?L\",B1)", 3.0},
      {"=SEARCH(\"*\",\"abc\")", 1.0},
      {"=SEARCH(\"~*\",\"a*b\")", 2.0},
      {"=SEARCH(\"~?\",\"a?\")", 2.0},
      {"=SEARCH(\"~~\",\"a~b\")", 2.0},
      {"=SEARCH(\"~\",\"a~\")", 2.0},
      {"=SEARCH(\"P\",B1,3)", 3.0},
      {"=SEARCH(\"\",B1,4)", 4.0},
      {"=SEARCH(\"a*z\",\"xa-a-z\")", 2.0},
      {"=FIND(\"*\",\"a*b\")", 2.0},
      {"=FIND(\"?\",\"ab\")", vb::Variant::Error(kErrValue)},
      {"=SEARCH(\"~*\",\"ab\")", vb::Variant::Error(kErrValue)},
      {"=SUMPRODUCT(SEARCH(MID(B3,ROW(A1:A2),1),\"abc\"))", vb::Variant::Error(kErrValue)},
      {"=SUMPRODUCT(ROW(A1:A3)+ROW(A1:A2))", vb::Variant::Error(kErrNA)},  // the third row lacks
      {"=SUMPRODUCT(A1:A3,A1:A2)", vb::Variant::Error(kErrValue)},
      {"=SUMPRODUCT(A1:D1)", vb::Variant::Error(kErrNA)},
      {"=INDIRECT(\"1:0\")", vb::Variant::Error(kErrRef)},
      {"=INDIRECT(\"Nowhere!A1\")", vb::Variant::Error(kErrRef)},
      {"=INDIRECT(\"A1,A2\")", vb::Variant::Error(kErrRef)},
      {"=INDIRECT(\"A1\",FALSE)", vb::Variant::Error(kErrRef)},
      {"=INDIRECT(\"B1\")", "apple"},
      // More array items than one evaluation may make.
      {"=SUMPRODUCT(ROW(A1:A200000)+ROW(A1:A200000))", vb::Variant::Error(kErrNum)},
      {"=SUMPRODUCT(ROW(A:A))", vb::Variant::Error(kErrNum)},
      {"=COUNT(ROW(A1:A262144))", 262144.0},
      {"=SUMPRODUCT(LEN(MID(\"" + std::string(4000, 'x') + "\",ROW(A1:A200000),4000)))", vb::Variant::Error(kErrNum)},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), c.expected) << c.formula;
}

TEST(ReadableFormulaTest, GrammarDecidesNotTheNames) {
  for (const char* f : {"=COUNT(FIND(\"\"\"\",B3))=0", "=NOSUCH(1)+Name", "SUM(A1:A3)", "=IF(A1,,2)"})
    EXPECT_TRUE(IsReadableFormula(f)) << f;
  for (const char* f : {"=COUNT(FIND(\"\"\",B3))=0", "=SUM(1,", "=1+", "=", "=(1"})
    EXPECT_FALSE(IsReadableFormula(f)) << f;
}

TEST(ShiftFormulaTest, MovesRelativePartsOnly) {
  struct Case {
    const char* formula;
    long dRows, dCols;
    const char* expected;
  } cases[] = {
      {"=SUM(A1:A3)", 1, 0, "=SUM(A2:A4)"},
      {"=$A$1+B$2+$C3+D4", 2, 1, "=$A$1+C$2+$C5+E6"},
      {"=SUM(数据!B2:C3)*'my data'!A1", 1, 1, "=SUM(数据!C3:D4)*'my data'!B2"},
      {"=SUM(A:A)+SUM(2:2)", 3, 1, "=SUM(B:B)+SUM(5:5)"},
      {"=IF(A1=\"A1\",  a1 ,LOG10(A1))", 1, 0, "=IF(A2=\"A1\",  A2 ,LOG10(A2))"},
      {"=A2-Total+1.5E3", -1, 0, "=A1-Total+1.5E3"},
      {"=A1+Sheet1!B2", -1, 0, "=#REF!+Sheet1!B1"},
      {"=[1]Plain!A1+'[1]Sheet name'!$A2+[2]!Total", 1, 1, "=[1]Plain!B2+'[1]Sheet name'!$A3+[2]!Total"},
      {"=XFD1", 0, 1, "=#REF!"},
      {"=\"unclosed", 1, 1, "=\"unclosed"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShiftFormula(c.formula, c.dRows, c.dCols), c.expected) << c.formula;
}

TEST(ErrorLiteralTest, CodesAndLiteralsMatch) {
  for (int code : {kErrNull, kErrDiv0, kErrValue, kErrRef, kErrName, kErrNum, kErrNA})
    EXPECT_EQ(ErrorCodeOf(ErrorLiteral(code)), code);
  EXPECT_EQ(ErrorCodeOf("#WHAT?"), 0);
  EXPECT_EQ(ErrorLiteral(5), "");
}

}  // namespace
}  // namespace xl

// Formula evaluation and the shift of references on copy.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_lexer.h"

namespace xl {
namespace {

// A workbook of two sheets held in maps.
class MapCells : public FormulaCells {
 public:
  // A sheet's place here is its number everywhere else: 0 is Sheet1, 1 is 数据.
  std::vector<std::string> sheets{"Sheet1", "数据"};
  // Keyed by sheet, row and column, rows and columns counted from 1. The tuple's order makes a
  // walk go sheet by sheet, then row by row.
  std::map<std::tuple<int, long, long>, vb::Variant> cells;
  // Each name maps to a formula text with its leading "=", which may be an area or a constant.
  std::map<std::string, std::string> names;

  // Only the top left cell of the address is stored. An address that cannot be parsed fails the
  // test but returns from Set alone, so the test runs on without that cell.
  void Set(int sheet, const std::string& a1, vb::Variant v) {
    Area a;
    ASSERT_TRUE(ParseArea(a1, a));
    cells[{sheet, a.row1, a.col1}] = std::move(v);
  }
  // Names match exactly, case included. The -1 for an unknown sheet is what =Nowhere!A1 meets, and
  // the formula then gives #REF!.
  int SheetIndex(std::string_view name) const override {
    for (std::size_t i = 0; i < sheets.size(); ++i)
      if (sheets[i] == name) return static_cast<int>(i);
    return -1;
  }
  // A cell never set reads as an empty Variant, which is why =E5 gives 0.
  vb::Variant Value(int sheet, long row, long col) const override {
    auto it = cells.find({sheet, row, col});
    return it == cells.end() ? vb::Variant() : it->second;
  }
  // Walks the stored cells, not the area, so a whole column costs no more than what the map holds,
  // and blank cells are never visited: COUNTA(A1:C3) sees 3 + 3 + 1 = 7.
  void ForEachValue(int sheet, const Area& area,
                    const std::function<void(long, long, const vb::Variant&)>& visit) const override {
    for (const auto& [key, v] : cells) {
      auto [s, r, c] = key;
      if (s == sheet && area.Contains(r, c)) visit(r, c, v);
    }
  }
  // The sheet number is ignored, so a name means the same from either sheet. refersTo is left
  // alone when the name is unknown.
  bool DefinedName(std::string_view name, int, std::string& refersTo) const override {
    auto it = names.find(std::string(name));
    if (it == names.end()) return false;
    refersTo = it->second;
    return true;
  }
  // One table, Sales, on Sheet1 F1:G5: headers Key and Val, three data rows and a totals row.
  bool Table(std::string_view name, int sheet, long row, long col, TableCells& out) const override {
    // Row 1, column 6 to row 5, column 7. With the headers in row 1 and the totals in row 5, the
    // data rows are 2 to 4.
    const Area range{1, 6, 5, 7};
    // An empty name asks for the table around the formula's own cell, as [@Val] does. With a name
    // given, the cell is not looked at, so a formula in row 10 still finds Sales and it is for the
    // evaluator to refuse its [#This Row].
    if (name.empty() ? sheet != 0 || !range.Contains(row, col) : name != "Sales" && name != "sales") return false;
    out = TableCells{0, range, true, true, {"Key", "Val"}};
    return true;
  }
};

// GoogleTest builds a new fixture for each test, so a test may add cells and names to cells_
// without the others seeing them.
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
    // An error spreads to what reads it, so areas meant to give a plain result stop at column C.
    cells_.Set(0, "D1", vb::Variant::Error(kErrNA));
    cells_.Set(1, "A1", 10.0);
    cells_.Set(1, "B1", "十");
    // Fruit covers only texts, so SUM(Fruit)+Rate is 0 + 0.5, while COUNTA(Fruit) is 3.
    cells_.names["Fruit"] = "=Sheet1!$B$1:$B$3";
    cells_.names["Rate"] = "=0.5";
  }
  // Evaluates as if the formula stood in E10 of Sheet1, below the sample cells. Tests whose result
  // depends on the formula's own row call EvaluateFormula themselves.
  vb::Variant Eval(const std::string& f) { return EvaluateFormula(f, cells_, 0, 10, 5); }
  MapCells cells_;
};

// Several rows pin the host's own arithmetic: a leading minus binds tighter than ^, so -2^2 is 4;
// halves round away from zero, so -2.5 becomes -3; MOD takes the divisor's sign, so MOD(-7,3) is
// 2. VLOOKUP without its last argument takes the largest key not above 2.5, which is 2, hence
// pear.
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

// A formula that cannot be read gives #NAME?, as does a number too large for a double. A missing
// VLOOKUP key is #N/A, but a result column beyond the table's two is #REF!. AVERAGE over texts
// alone has a count of 0 and so divides by zero.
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
  // Row 7 lies outside rows 1 to 3, so no single cell can be taken.
  EXPECT_EQ(EvaluateFormula("=A1:A3*10", cells_, 0, 7, 5), vb::Variant::Error(kErrValue));
}

TEST_F(FormulaTest, DeepOrLongInputIsRefusedNotFatal) {
  // Nesting past the host's own limits is refused rather than exhausting the stack.
  std::string deep(30000, '(');
  // The brackets balance, so the depth alone makes this formula fail.
  EXPECT_EQ(Eval("=" + deep + "1" + std::string(30000, ')')), vb::Variant::Error(kErrName));
  // A run of signs must not count as nesting. 30000 is even, so the minuses cancel out and 1
  // remains.
  EXPECT_EQ(Eval("=" + std::string(30000, '-') + "1"), vb::Variant(1.0));
  cells_.Set(0, "B4", std::string(2000, 'a'));
  // Thirty stars against 2000 letters without a b: a matcher that tries every way to split the
  // text among the stars would practically never finish.
  EXPECT_EQ(Eval("=COUNTIF(B4,\"" + std::string(30, '*') + "b\")"), vb::Variant(0.0));
}

// Arrays pair item by item: the letters of apple lie at 4, 3, 3, 2 and 1 in ELPA, which sums to 13
// with SEARCH, while FIND minds the case and fails. A column of 1, 2, 3 plus a row of 1, 2 makes
// six sums, 21 in all. Each item is a pattern of its own, so the "*" of "a*c" matches where the
// "-" of "a-c" does not.
TEST_F(FormulaTest, ArraysOfRowsAndColumnsMapThroughFunctionsAndOperators) {
  // The formula is a std::string because the last row builds its text at run time. The limit rows
  // show that 262144 items in one array pass, yet two arrays of 200000 in one formula do not: the
  // limit is not for each array singly.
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

TEST_F(FormulaTest, EveryFormOfReferenceAndConstantIsEvaluated) {
  // The Sales table: F1:G1 headers, F2:F4 a b c, G2:G4 5 6 7, F5:G5 the totals row.
  const char* table[][2] = {{"F1", "Key"}, {"G1", "Val"}, {"F2", "a"}, {"F3", "b"}, {"F4", "c"}, {"F5", "Total"}};
  for (const auto& [cell, text] : table) cells_.Set(0, cell, text);
  // The values are 5, 6 and 7, row + 3, put straight into the map by row and column.
  for (long r = 2; r <= 4; ++r) cells_.cells[{0, r, 7}] = static_cast<double>(r + 3);
  // The total equals the sum of the data, 18, so [#Data] with [#Totals] gives 36 and a result of
  // 18 would mean one part was left out.
  cells_.Set(0, "G5", 18.0);
  // With this cell, A1:A2 over both sheets sums to 1 + 2 + 10 + 20 = 33. The count of A1:A3 over
  // the run named backwards is 3 + 2 = 5.
  cells_.Set(1, "A2", 20.0);
  cells_.names["RowA"] = "=Sheet1!$A1";           // the row of the cell that uses it
  // Read from row 3 the reference moves down two rows, passes the last row, 1048576, and comes
  // round to A2, which holds 2.
  cells_.names["Above"] = "=Sheet1!$A1048576";    // one row above it, round the sheet's edge
  // Each case names the cell its formula stands in, since "@", [#This Row] and relative names
  // depend on it: [@Val]*2 in F4 reads G4 and gives 14, while the same row reference from E10 has
  // no table row and gives #VALUE!.
  struct Case {
    const char* formula;
    long row, col;
    vb::Variant expected;
  } cases[] = {
      // Array constants: rows by ";", items by ",", of every kind of constant.
      {"=SUM({1,2;3,4}*2)", 10, 5, 20.0},
      {"=COUNTA({1,\"a\";TRUE,#N/A})+SUM({-1,2.5})", 10, 5, 5.5},
      {"={3,2,1}*A2", 10, 5, 6.0},
      // Structured references, by part and column, and the row the formula stands in.
      {"=SUM(Sales[Val])+SUM(Sales[])+SUM(Sales[[Key]:[Val]])", 10, 5, 54.0},
      {"=COUNTA(Sales[#All])*100+COUNTA(Sales[#Headers])*10+SUM(Sales[#Totals])", 10, 5, 1038.0},
      {"=SUM(Sales[[#Data],[#Totals],[Val]])", 10, 5, 36.0},
      {"=sales[@Val]+Sales[[#This Row],[Val]]", 3, 9, 12.0},
      {"=[@Val]*2", 4, 6, 14.0},
      {"=Sales[[#This Row],[Val]]", 10, 5, vb::Variant::Error(kErrValue)},
      {"=SUM(Sales[Nope])", 10, 5, vb::Variant::Error(kErrRef)},
      {"=SUM(Nope[Val])", 10, 5, vb::Variant::Error(kErrRef)},
      // A run of sheets, quoted or not.
      {"=SUM(Sheet1:数据!A1)", 10, 5, 11.0},
      {"=SUM('Sheet1:数据'!A1:A2)+COUNT(数据:Sheet1!A1:A3)", 10, 5, 33.0 + 5.0},
      {"=SUM(Sheet1:Nope!A1)", 10, 5, vb::Variant::Error(kErrRef)},
      // Unions and intersections.
      {"=SUM((A1,A3,数据!A1))+COUNT((A1:A3,B1))", 10, 5, 17.0},
      {"=A1:A3 A2:B2", 10, 5, 2.0},
      {"=SUM(A1:A3 A2:C3)", 10, 5, 5.0},
      {"=A1 B2", 10, 5, vb::Variant::Error(kErrNull)},
      // Areas that are gone (their cells deleted) are #REF!, however they are joined.
      {"=#REF! #REF!", 10, 5, vb::Variant::Error(kErrRef)},
      {"=SUM((#REF!,#REF!))+SUM(#REF!:#REF!)", 10, 5, vb::Variant::Error(kErrRef)},
      {"=SUM(A1:INDEX(A1:A3,2))+SUM(RowA:A3)", 1, 5, 9.0},
      // The single value "@" takes, also as the file format writes it, and other prefixed
      // functions the host lacks.
      {"=@A1:A3*10", 2, 5, 20.0},
      {"=@A1:A3", 10, 5, vb::Variant::Error(kErrValue)},
      {"=_xlfn.SINGLE(A1:A3)+1", 3, 5, 4.0},
      {"=_xlfn.FORECAST.ETS(1,A1:A3,B1:B3)", 10, 5, vb::Variant::Error(kErrName)},
      // A spill range is not the host's to tell.
      {"=SUM(A1#)", 10, 5, vb::Variant::Error(kErrRef)},
      // Names with relative references read from the cell that uses them.
      {"=RowA*10", 2, 5, 20.0},
      {"=Above", 3, 5, 2.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EvaluateFormula(c.formula, cells_, 0, c.row, c.col), c.expected) << c.formula;
}

// The tokens of a formula, one word or two each: what the shift of references and the callers that
// look for a formula's cells see.
std::string Tokens(const std::string& formula) {
  std::vector<formula::Token> tokens;
  std::string error;
  // The tokenizer's message goes into the result, so its wording is part of what the cases expect.
  if (!formula::Tokenize(formula, tokens, error)) return "unreadable: " + error;
  std::string out;
  for (const formula::Token& t : tokens) {
    if (!out.empty()) out += " | ";
    switch (t.kind) {
      case formula::TokenKind::Reference:
        // sheetLast is filled only for a run of sheets, so one sheet prints as "S!" and a run as
        // "Jan:Mar!". Quotes around sheet names are gone by now.
        out += "ref " + (t.hasSheet ? t.sheet + (t.sheetLast.empty() ? "" : ":" + t.sheetLast) + "!" : "") +
               formula::ReferenceText(t);
        break;
      case formula::TokenKind::TableRef: {
        const formula::TableSpec& p = t.table;
        // The parts print in this fixed order, whatever order the formula has: [#Headers],[#Data]
        // comes out as "data headers". Each word brings its own blank, hence "T[all ]" where no
        // column follows.
        out += "table " + t.text + "[" + (p.all ? "all " : "") + (p.data ? "data " : "") +
               (p.headers ? "headers " : "") + (p.totals ? "totals " : "") + (p.thisRow ? "row " : "") +
               p.column1 + (p.column2.empty() ? "" : ":" + p.column2) + "]";
        break;
      }
      case formula::TokenKind::ArrayOpen: out += "{"; break;
      case formula::TokenKind::ArrayClose: out += "}"; break;
      // The cast drops any fraction, so the cases keep to whole numbers.
      case formula::TokenKind::Number: out += std::to_string(static_cast<int>(t.number)); break;
      // Brackets carry no text and show as '', while a function's name, an operator or a separator
      // shows its own.
      default: out += "'" + t.text + "'";
    }
  }
  return out;
}

// A blank is a token only where it intersects two references, and a run of blanks counts once;
// beside an operator or comma it vanishes. An apostrophe in a column name escapes the next
// character, so '#B is the column #B.
TEST(TokenizeTest, ReadsEveryFormTheFileFormatAllows) {
  struct Case {
    const char* formula;
    const char* tokens;
  } cases[] = {
      {"SUM(Jan:Mar!A1)", "'SUM' | '' | ref Jan:Mar!A1 | ''"},
      {"'Jan 1:Mar'!A1:B2+A:C!A1", "ref Jan 1:Mar!A1:B2 | '+' | ref A:C!A1"},
      {"[1]S1:S3!$A$1+'[1]S 1'!A1", "ref [1]S1:S3!$A$1 | '+' | ref [1]S 1!A1"},
      {"[@Col]+Table1[[#This Row],[Col]]", "table [row Col] | '+' | table Table1[row Col]"},
      {"T[[#Headers],[#Data],[A]:['#B]]+T[#All]+T[]", "table T[data headers A:#B] | '+' | table T[all ] | '+' | table T[]"},
      {"[@[My col]]*T[@]", "table [row My col] | '*' | table T[row ]"},
      {"A1# + B2", "ref A1# | '+' | ref B2"},
      {"A1:C3 B2  C:C", "ref A1:C3 | ' ' | ref B2 | ' ' | ref C:C"},
      {"SUM( A1 , B2 ) (C1)", "'SUM' | '' | ref A1 | ',' | ref B2 | '' | ' ' | '' | ref C1 | ''"},
      {"{1,2;3,4}", "{ | 1 | ',' | 2 | ';' | 3 | ',' | 4 | }"},
      {"@A1:A3", "'@' | ref A1:A3"},
      {"_xlfn._xlws.SORT(A1)", "'_XLFN._XLWS.SORT' | '' | ref A1 | ''"},
      {"T[[A]", "unreadable: bad table reference"},
      {"'Jan:'!A1", "unreadable: bad sheet name"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.formula), c.tokens) << c.formula;
}

TEST(ReadableFormulaTest, GrammarDecidesNotTheNames) {
  // Unknown functions and names pass, as do a missing "=" and an argument left out. Four quotes
  // are a closed text holding one quote.
  for (const char* f : {"=COUNT(FIND(\"\"\"\",B3))=0", "=NOSUCH(1)+Name", "SUM(A1:A3)", "=IF(A1,,2)", "={1,2;3,4}"})
    EXPECT_TRUE(IsReadableFormula(f)) << f;
  // With three quotes the text never closes. An array constant takes neither rows of unequal
  // length, nor references, nor an item left out.
  for (const char* f : {"=COUNT(FIND(\"\"\",B3))=0", "=SUM(1,", "=1+", "=", "=(1", "={1,2;3}", "={A1}", "={1,,2}"})
    EXPECT_FALSE(IsReadableFormula(f)) << f;
}

// A whole column moves only sideways and a whole row only up or down: by 3 rows and 1 column, A:A
// becomes B:B and 2:2 becomes 5:5. A reference pushed off the sheet turns into #REF!, a formula
// that cannot be read comes back unchanged, and quoted text and LOG10 before its bracket are not
// taken for cells.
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
      // Array constants and table references stay; the references beside them move.
      {"=LOOKUP(A2,{1,5,9},{\"低\",\"中\",\"高\"})", 1, 0, "=LOOKUP(A3,{1,5,9},{\"低\",\"中\",\"高\"})"},
      {"=SUM(Table1[Val])+A1+[@Col]", 1, 0, "=SUM(Table1[Val])+A2+[@Col]"},
      {"=SUM(Jan:Mar!A1)+SUM('a 1:b'!$A1)+A1#+(A1,B2) C3", 2, 0, "=SUM(Jan:Mar!A3)+SUM('a 1:b'!$A3)+A3#+(A3,B4) C5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShiftFormula(c.formula, c.dRows, c.dCols), c.expected) << c.formula;
}

TEST(ErrorLiteralTest, CodesAndLiteralsMatch) {
  // Going from code to text and back must return the same code for each error.
  for (int code : {kErrNull, kErrDiv0, kErrValue, kErrRef, kErrName, kErrNum, kErrNA})
    EXPECT_EQ(ErrorCodeOf(ErrorLiteral(code)), code);
  // Text that is no error gives 0, and a number that is no error code gives an empty text, so
  // callers can test for either.
  EXPECT_EQ(ErrorCodeOf("#WHAT?"), 0);
  EXPECT_EQ(ErrorLiteral(5), "");
}

}  // namespace
}  // namespace xl

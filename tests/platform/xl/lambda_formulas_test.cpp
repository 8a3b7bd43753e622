// LET and LAMBDA in a workbook: names bound by a formula are neither defined names nor cells, a
// defined name whose formula is a LAMBDA is called like a function (and recalculates when the cells
// it reads change), and inserted rows or a copy move the references of a LET formula but not its
// names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/vb/variant.h"
#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/formula/dependencies.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace {

class LambdaFormulasTest : public xltest::HostTest {
 protected:
  void SetUp() override {
    Sheet().SetName("S");
    for (long r = 1; r <= 5; ++r) Sheet().Cells(r, 1).SetValue(vb::Variant(r));
  }
  void Define(const std::string& name, const std::string& refersTo) {
    xl::DefinedName n;
    n.name = name;
    n.refersTo = refersTo;
    wb->Names().push_back(n);
  }
  std::string Shown(const std::string& cell) { return Sheet().Range(cell).Text(); }
  void Put(const std::string& cell, const std::string& formula) { Sheet().Range(cell).SetFormula(vb::Variant(formula)); }
};

TEST_F(LambdaFormulasTest, ADefinedLambdaIsCalledByItsNameAndFollowsTheCellsItReads) {
  Define("Scaled", "=_xlfn.LAMBDA(_xlpm.x,_xlpm.x*S!$C$1)");
  Define("Fact", "=_xlfn.LAMBDA(_xlpm.n,IF(_xlpm.n<2,1,_xlpm.n*Fact(_xlpm.n-1)))");
  Define("Endless", "=_xlfn.LAMBDA(_xlpm.n,Endless(_xlpm.n+1))");
  Define("Doubling", "=_xlfn.LAMBDA(_xlpm.n,IF(_xlpm.n=0,1,Doubling(_xlpm.n-1)+Doubling(_xlpm.n-1)))");
  Sheet().Range("C1").SetValue(vb::Variant(10L));
  Put("B1", "=Scaled(A2)");
  Put("B2", "=Fact(A5)");
  Put("B3", "=Endless(1)");
  Put("C3", "=Doubling(10)");
  Put("D3", "=LET(f,LAMBDA(self,n,IF(n=0,1,self(self,n-1)+self(self,n-1))),f(f,40))");
  Put("B4", "=SUM(_xlfn.MAP(A1:A3,Scaled))");
  Put("B5", "=Scaled");
  Put("B6", "=(_xlfn.LAMBDA(_xlpm.x,_xlpm.x*2))(A3)");
  wb->Calculate();
  EXPECT_EQ(Shown("B1"), "20");
  EXPECT_EQ(Shown("B2"), "120");
  // A LAMBDA that calls itself without end stops with #NUM!, as the spreadsheet program's does.
  EXPECT_EQ(Shown("B3"), "#NUM!");
  // One that calls itself twice at each step ends with #NUM! once it has made too many calls.
  EXPECT_EQ(Shown("C3"), "1024");
  EXPECT_EQ(Shown("D3"), "#NUM!");
  EXPECT_EQ(Shown("B4"), "60");
  // A function value left uncalled in a cell.
  EXPECT_EQ(Shown("B5"), "#CALC!");
  // A call on a parenthesised function value.
  EXPECT_EQ(Shown("B6"), "6");

  // The cell the LAMBDA's formula reads changes: the cells that call it follow.
  Sheet().Range("C1").SetValue(vb::Variant(100L));
  EXPECT_EQ(Shown("B1"), "200");
  EXPECT_EQ(Shown("B4"), "600");
}

TEST_F(LambdaFormulasTest, NamesBoundByLetAreNoDefinedNames) {
  Define("x", "=S!$C$1");
  Sheet().Range("C1").SetValue(vb::Variant(7L));
  Put("B1", "=LET(x,A2,x*10)");
  Put("B2", "=x+_xlfn.LET(_xlpm.x,A3,_xlpm.x)");
  wb->Calculate();
  EXPECT_EQ(Shown("B1"), "20");
  EXPECT_EQ(Shown("B2"), "10");

  auto readsC1 = [&](const std::string& formula) {
    const xl::formula::FormulaReads reads = xl::formula::ReadsOf(formula, *wb, 0);
    return std::any_of(reads.areas.begin(), reads.areas.end(),
                       [](const xl::formula::Precedent& p) { return p.row1 == 1 && p.col1 == 3; });
  };
  EXPECT_FALSE(readsC1("=LET(x,A2,x*10)"));
  EXPECT_FALSE(readsC1("=_xlfn.LAMBDA(_xlpm.x,_xlpm.x+1)(A1)"));
  // The defined name read before LET binds its own x, and in the value LET gives its x.
  EXPECT_TRUE(readsC1("=x+LET(x,A3,x)"));
  EXPECT_TRUE(readsC1("=LET(x,x+1,x)"));
}

TEST_F(LambdaFormulasTest, AParameterThatReadsAsACellIsNoFormulaTheHostReads) {
  // The spreadsheet program refuses such a formula; the host shows #NAME? for it.
  Put("B1", "=LET(a1,1,a1+1)");
  wb->Calculate();
  EXPECT_EQ(Shown("B1"), "#NAME?");
  EXPECT_FALSE(xl::IsReadableFormula("=LET(a1,1,a1+1)"));
  EXPECT_TRUE(xl::IsReadableFormula("=LET(x,1,LAMBDA(y,x+y)(2))"));
}

TEST_F(LambdaFormulasTest, InsertedRowsMoveTheReferencesOfALetFormulaButNotItsNames) {
  Put("B1", "=_xlfn.LET(_xlpm.x,A3,_xlpm.a,A4,_xlpm.x+_xlpm.a)");
  Put("B2", "=LET(total,SUM(A1:A5),f,LAMBDA(n,n/total),f(A5)*30)");
  wb->Calculate();
  EXPECT_EQ(Shown("B1"), "7");
  EXPECT_EQ(Shown("B2"), "10");
  Sheet().Rows(3).Insert();
  EXPECT_EQ(Sheet().Range("B1").Formula().AsString(), "=_xlfn.LET(_xlpm.x,A4,_xlpm.a,A5,_xlpm.x+_xlpm.a)");
  EXPECT_EQ(Sheet().Range("B2").Formula().AsString(), "=LET(total,SUM(A1:A6),f,LAMBDA(n,n/total),f(A6)*30)");
  Sheet().Range("A4").SetValue(vb::Variant(30L));
  EXPECT_EQ(Shown("B1"), "34");
  // A copy one row down and one column right moves the references alone.
  EXPECT_EQ(xl::ShiftFormula("=_xlfn.LET(_xlpm.x,A4,_xlfn.LAMBDA(_xlpm.y,_xlpm.x+_xlpm.y+B1)(C2))", 1, 1),
            "=_xlfn.LET(_xlpm.x,B5,_xlfn.LAMBDA(_xlpm.y,_xlpm.x+_xlpm.y+C2)(D3))");
  // A parameter of a file whose name would read as a cell without its prefix stays a name.
  EXPECT_EQ(xl::ShiftFormula("=_xlfn.LET(_xlpm.a1,A1,_xlpm.a1*2)", 1, 0), "=_xlfn.LET(_xlpm.a1,A2,_xlpm.a1*2)");
  EXPECT_EQ(xl::EvaluateFormula(Sheet(), 1, 5, "=_xlfn.LET(_xlpm.a1,A1,_xlpm.a1*2)").NumberOrZero(), 2);
}

// Formulas go into files as the program writes them, however they were entered: later functions
// with their prefixes, the names LET and LAMBDA bind with theirs, a spill reference and "@" as the
// functions files write for them.
TEST(LambdaFormulasFileTest, FormulasAreWrittenWithThePrefixesFilesGiveThem) {
  const struct {
    const char* entered;
    const char* written;
  } cases[] = {
      {"=XLOOKUP(9,A1:A6,B1:B6)+xmatch(2,A:A)", "=_xlfn.XLOOKUP(9,A1:A6,B1:B6)+_xlfn.XMATCH(2,A:A)"},
      {"=SUM(sort(A1:A6))+COUNT(FILTER(A:A,A:A>1))", "=SUM(_xlfn._xlws.SORT(A1:A6))+COUNT(_xlfn._xlws.FILTER(A:A,A:A>1))"},
      {"=LET(x,A1,y,x*2,x+y)", "=_xlfn.LET(_xlpm.x,A1,_xlpm.y,_xlpm.x*2,_xlpm.x+_xlpm.y)"},
      {"=x+LET(x,1,x)", "=x+_xlfn.LET(_xlpm.x,1,_xlpm.x)"},  // a defined name outside the LET
      {"=LET(f,LAMBDA(v,v*2),f(3))", "=_xlfn.LET(_xlpm.f,_xlfn.LAMBDA(_xlpm.v,_xlpm.v*2),_xlpm.f(3))"},
      {"=LAMBDA(n,n+1)(2)", "=_xlfn.LAMBDA(_xlpm.n,_xlpm.n+1)(2)"},
      {"=SUM(C1#)+'My data'!B2#", "=SUM(_xlfn.ANCHORARRAY(C1))+_xlfn.ANCHORARRAY('My data'!B2)"},
      {"=CONCAT(\"SORT(\",IFS(A1,1))", "=_xlfn.CONCAT(\"SORT(\",_xlfn.IFS(A1,1))"},
      // "@" as the function SINGLE of its operand: a range, a call, parentheses, an intersection.
      {"=@A1:A3+1", "=_xlfn.SINGLE(A1:A3)+1"},
      {"=INDEX(F2:F4,MATCH(@A2:A4,E2:E4,0))", "=INDEX(F2:F4,MATCH(_xlfn.SINGLE(A2:A4),E2:E4,0))"},
      {"=@INDEX(A:A,2):A5*2+@(B1:B3)", "=_xlfn.SINGLE(INDEX(A:A,2):A5)*2+_xlfn.SINGLE((B1:B3))"},
      {"=SUM(T[@Price])+@S!A1:A3 B1:B3&@C1#", "=SUM(T[@Price])+_xlfn.SINGLE(S!A1:A3 B1:B3)&_xlfn.SINGLE(_xlfn.ANCHORARRAY(C1))"},
      // As they are: prefixed already, first functions, names that are no function.
      {"=_xlfn._xlws.SORT(A1:A3)+_xlfn.LET(_xlpm.x,1,_xlpm.x)", "=_xlfn._xlws.SORT(A1:A3)+_xlfn.LET(_xlpm.x,1,_xlpm.x)"},
      {"=SUM(A1:A3)+IFERROR(FOO(1),0)", "=SUM(A1:A3)+IFERROR(FOO(1),0)"},
  };
  for (const auto& c : cases) EXPECT_EQ(xl::FormulaForFile(c.entered), c.written) << c.entered;
}

TEST_F(LambdaFormulasTest, EveryRouteWritesThePrefixes) {
  Put("B1", "=XLOOKUP(2,A1:A5,A1:A5)");
  Sheet().Range("B1").Copy(Sheet().Range("B2"));
  Define("Twice", "=LAMBDA(v,v*2)");
  Sheet().Range("C1:C5").FormatConditions().Add(xl::xlExpression, 0, "=XOR(A1>2,A1>4)");
  const std::filesystem::path saved = machine.Root() / "prefixes.xlsx";
  wb->SaveAs(saved);
  const std::string sheet = xltest::Part(saved, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<f>_xlfn.XLOOKUP(2,A1:A5,A1:A5)</f>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<f>_xlfn.XLOOKUP(2,A2:A6,A2:A6)</f>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<formula>_xlfn.XOR(A1&gt;2,A1&gt;4)</formula>"), std::string::npos) << sheet;
  const std::string book = xltest::Part(saved, "xl/workbook.xml");
  EXPECT_NE(book.find(">_xlfn.LAMBDA(_xlpm.v,_xlpm.v*2)</definedName>"), std::string::npos) << book;
  // The model keeps the formula as entered.
  EXPECT_EQ(Sheet().Range("B1").Formula().AsString(), "=XLOOKUP(2,A1:A5,A1:A5)");
}

// A file's formula whose cached value is #CALC! keeps that error through a save, not a text of it.
TEST(LambdaFormulasFileTest, ACachedCalcErrorStaysAnError) {
  qortest::TempMachine machine;
  const std::filesystem::path file = machine.Root() / "calc.xlsx";
  xl::Workbook out;
  xltest::AddSheet(out, "Sheet1");
  std::string error;
  ASSERT_TRUE(xl::WriteXlsx(out, file, xl::xlOpenXMLWorkbook, error)) << error;
  ASSERT_TRUE(xl::xlsx::ReplacePart(
      file, "xl/worksheets/sheet1.xml",
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
      R"(<row r="1"><c r="A1" t="e"><f>_xlfn.LAMBDA(_xlpm.x,_xlpm.x)</f><v>#CALC!</v></c></row></sheetData></worksheet>)",
      error));
  xl::Workbook in;
  ASSERT_TRUE(xl::ReadXlsx(file, in, error)) << error;
  EXPECT_EQ(xltest::At(in, 1).Store().Value(1, 1), vb::Variant::Error(xl::kErrCalc));
  ASSERT_TRUE(xl::WriteXlsx(in, file, xl::xlOpenXMLWorkbook, error)) << error;
  EXPECT_NE(xltest::Part(file, "xl/worksheets/sheet1.xml").find(R"(t="e")"), std::string::npos);
  xl::Workbook again;
  ASSERT_TRUE(xl::ReadXlsx(file, again, error)) << error;
  EXPECT_EQ(xltest::At(again, 1).Store().Value(1, 1), vb::Variant::Error(xl::kErrCalc));
}

}  // namespace

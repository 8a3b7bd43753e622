// Rows, columns and sheets inserted, deleted, renamed and moved: every formula and name of the
// workbook keeps pointing at the cells it pointed at, as the spreadsheet program keeps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

using xl::Worksheet;

// S holds data in A1:B7 (A: 1…7, B: 10…70); T stands beside it.
class StructureChangeTest : public xltest::HostTest {
 protected:
  void SetUp() override {
    S = &Sheet();
    S->SetName("S");
    T = &wb->AddWorksheet(nullptr, S);
    T->SetName("T");
    for (long r = 1; r <= 7; ++r) {
      S->Cells(r, 1).SetValue(vb::Variant(r));
      S->Cells(r, 2).SetValue(vb::Variant(r * 10));
    }
  }
  // The one formula of a sheet, wherever the change moved its cell.
  static std::string OnlyFormula(const Worksheet& ws, std::string* where = nullptr) {
    std::vector<std::string> found;
    ws.Store().ForEachFormula([&](long row, long col, const std::string& f) {
      found.push_back(f);
      if (where) *where = xl::AreaAddress(xl::CellArea(row, col), false, false);
    });
    return found.size() == 1 ? found.front() : "(" + std::to_string(found.size()) + " formulas)";
  }
  static std::string Formula(Worksheet& ws, const std::string& cell) {
    return ws.Range(cell).Formula().AsString();
  }
  static std::string Shown(Worksheet& ws, const std::string& cell) { return ws.Range(cell).Text(); }
  const xl::DefinedName* Name(const std::string& name, long local) const {
    for (const xl::DefinedName& n : wb->Names())
      if (n.name == name && n.localSheet == local) return &n;
    return nullptr;
  }
  Worksheet* S = nullptr;
  Worksheet* T = nullptr;
};

// One edit of sheet S: the cells of a range deleted or inserted (whole rows and columns, or cells
// shifted), then the formula that stood on S or T as the spreadsheet program rewrites it.
struct Edit {
  const char* range;
  bool insert;
  int shift;  // for a part of the sheet: xlShiftUp, xlShiftToLeft, xlShiftDown or xlShiftToRight
};
struct Case {
  Edit edit;
  const char* holder;  // the sheet the formula stands on
  const char* formula;
  const char* expected;
};

constexpr Edit kDeleteRow3{"3:3", false, 0};
constexpr Edit kInsertRows3{"3:4", true, 0};
constexpr Edit kDeleteColumnC{"C:C", false, 0};
constexpr Edit kInsertColumnB{"B:B", true, 0};
constexpr Edit kDeleteB3C3Up{"B3:C3", false, xl::xlShiftUp};
constexpr Edit kInsertB3Right{"B3", true, xl::xlShiftToRight};

const Case kCases[] = {
    // A row deleted: what lies below moves up, what spans it shrinks, what it held is gone.
    {kDeleteRow3, "S", "=A4*10", "=A3*10"},
    {kDeleteRow3, "S", "=A2+$B$2", "=A2+$B$2"},
    {kDeleteRow3, "S", "=$A$4+A$5+$A6", "=$A$3+A$4+$A5"},
    {kDeleteRow3, "S", "=A3", "=#REF!"},
    {kDeleteRow3, "S", "=SUM(A2:A5)", "=SUM(A2:A4)"},
    {kDeleteRow3, "S", "=SUM(A3:B3)", "=SUM(#REF!)"},
    {kDeleteRow3, "S", "=SUM(C:C)+SUM($2:$5)", "=SUM(C:C)+SUM($2:$4)"},
    {kDeleteRow3, "S", "=SUM(3:3)", "=SUM(#REF!)"},
    {kDeleteRow3, "S", "=\"A4\"&T!A4", "=\"A4\"&T!A4"},
    {kDeleteRow3, "T", "=S!A4+s!B5", "=S!A3+s!B4"},
    {kDeleteRow3, "T", "=SUM('S'!A3:A3)+S!A3", "=SUM(#REF!)+#REF!"},
    {kDeleteRow3, "T", "=A4", "=A4"},
    // Rows inserted: what lies at or below them moves down, a range across them grows.
    {kInsertRows3, "S", "=A3+A2", "=A5+A2"},
    {kInsertRows3, "S", "=SUM(A2:A5)", "=SUM(A2:A7)"},
    {kInsertRows3, "S", "=SUM(A3:A5)", "=SUM(A5:A7)"},
    {kInsertRows3, "S", "=SUM(A1:A2)", "=SUM(A1:A2)"},
    {kInsertRows3, "S", "=SUM(B:B)+SUM(2:5)", "=SUM(B:B)+SUM(2:7)"},
    {kInsertRows3, "S", "=A1048575", "=#REF!"},
    {kInsertRows3, "S", "=SUM(A1:A1048576)", "=SUM(A1:A1048576)"},
    {kInsertRows3, "T", "=S!$B$6", "=S!$B$8"},
    // A reference into another workbook stays; the sheet's own beside it move.
    {kInsertRows3, "S", "=[1]S!A5+A5+'[1]S'!A6", "=[1]S!A5+A7+'[1]S'!A6"},
    // A column deleted or inserted, the same way across.
    {kDeleteColumnC, "S", "=D1+B1", "=C1+B1"},
    {kDeleteColumnC, "S", "=C1", "=#REF!"},
    {kDeleteColumnC, "S", "=SUM(B1:E1)+SUM(C:D)", "=SUM(B1:D1)+SUM(C:C)"},
    {kDeleteColumnC, "S", "=SUM(C:C)+SUM(2:2)", "=SUM(#REF!)+SUM(2:2)"},
    {kDeleteColumnC, "T", "=S!$D$1", "=S!$C$1"},
    {kInsertColumnB, "S", "=SUM(A1:B1)+B2", "=SUM(A1:C1)+C2"},
    {kInsertColumnB, "T", "='S'!B:B", "='S'!C:C"},
    // Cells of part of the sheet shifted: what lies in the shifted band moves, what reaches out of
    // it stays.
    {kDeleteB3C3Up, "S", "=B5+C4", "=B4+C3"},
    {kDeleteB3C3Up, "S", "=SUM(B4:C6)", "=SUM(B3:C5)"},
    {kDeleteB3C3Up, "S", "=SUM(A4:C6)+D5", "=SUM(A4:C6)+D5"},
    {kDeleteB3C3Up, "S", "=B3", "=#REF!"},
    {kDeleteB3C3Up, "S", "=SUM(4:4)", "=SUM(4:4)"},
    {kInsertB3Right, "S", "=C3+C4", "=D3+C4"},
};

TEST_F(StructureChangeTest, FormulasFollowDeletedAndInsertedRowsAndColumns) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.edit.range) + (c.edit.insert ? " inserted, " : " deleted, ") + c.holder + ": " +
                 c.formula);
    Worksheet& holder = std::string(c.holder) == "S" ? *S : *T;
    holder.Range("XFA1").SetFormula(vb::Variant(c.formula));
    xl::Range cells = S->Range(c.edit.range);
    if (c.edit.insert) cells.Insert(c.edit.shift);
    else cells.Delete(c.edit.shift);
    EXPECT_EQ(OnlyFormula(holder), c.expected);
    holder.Store().Clear();
    S->Store().Clear();
  }
}

TEST_F(StructureChangeTest, ValuesAfterARowIsDeletedAreThoseOfTheSameData) {
  S->Range("H4").SetFormula(vb::Variant("=A4*10"));
  S->Range("H5").SetFormula(vb::Variant("=SUM(A2:A5)"));
  S->Range("H6").SetFormula(vb::Variant("=A3+1"));
  T->Range("A1").SetFormula(vb::Variant("=S!B4"));
  S->Rows(3).Delete();
  EXPECT_EQ(Formula(*S, "H3"), "=A3*10");
  EXPECT_EQ(Shown(*S, "H3"), "40");
  EXPECT_EQ(Shown(*S, "H4"), "11");  // 2 + 4 + 5: the deleted 3 counts no more
  EXPECT_EQ(Shown(*S, "H5"), "#REF!");
  EXPECT_EQ(Shown(*T, "A1"), "40");
}

TEST_F(StructureChangeTest, NamesRulesAndDataTablesFollowTheirCells) {
  wb->Names().push_back({"Total", "=S!$A$2:$A$5", 0});
  wb->Names().push_back({"Here", "=S!$B$3", 1});
  wb->Names().push_back({"Rate", "=0.17", 0});
  // A conditional format over a whole column, one over a block reading a fixed cell, a validation
  // list reading a column of S from T.
  S->Range("C:C").FormatConditions().Add(xl::xlExpression, 0, "=C1>5");
  S->Range("D2:D10").FormatConditions().Add(xl::xlExpression, 0, "=$A$1>D2");
  T->Range("B2:B4").Validation().Add(xl::xlValidateList, xl::xlValidAlertStop, xl::xlBetween, "=S!$A$1:$A$5");
  S->ArrayFormulas().push_back({xl::Area{10, 5, 12, 6}, "", true, {{"dt2D", "0"}, {"r1", "B5"}}});

  S->Rows(1).Insert();
  EXPECT_EQ(Name("Total", 0)->refersTo, "=S!$A$3:$A$6");
  EXPECT_EQ(Name("Here", 1)->refersTo, "=S!$B$4");
  EXPECT_EQ(Name("Rate", 0)->refersTo, "=0.17");
  EXPECT_EQ(S->Range("C1").FormatConditions()(1).AppliesTo(), "$C:$C");
  EXPECT_EQ(S->Range("C1").FormatConditions()(1).Formula1(), "=C1>5");
  EXPECT_EQ(S->Range("D3").FormatConditions()(1).AppliesTo(), "$D$3:$D$11");
  EXPECT_EQ(S->Range("D3").FormatConditions()(1).Formula1(), "=$A$2>D3");
  EXPECT_EQ(T->Range("B2").Validation().Formula1(), "=S!$A$2:$A$6");
  EXPECT_EQ(S->ArrayFormulas().front().dataTableAttributes[1].second, "B6");

  S->Rows("1:3").Delete();
  EXPECT_EQ(Name("Total", 0)->refersTo, "=S!$A$1:$A$3");
  EXPECT_EQ(Name("Here", 1)->refersTo, "=S!$B$1");
  EXPECT_EQ(S->Range("C1").FormatConditions()(1).AppliesTo(), "$C:$C");
  EXPECT_EQ(S->Range("C1").FormatConditions()(1).Formula1(), "=C1>5");
  // The rule's first cell was deleted: it is read from the cell that took its place.
  EXPECT_EQ(S->Range("D1").FormatConditions()(1).AppliesTo(), "$D$1:$D$8");
  EXPECT_EQ(S->Range("D1").FormatConditions()(1).Formula1(), "=#REF!>D1");
  EXPECT_EQ(T->Range("B2").Validation().Formula1(), "=S!$A$1:$A$3");
  EXPECT_EQ(S->ArrayFormulas().front().dataTableAttributes[1].second, "B3");

  S->Columns("A:B").Delete();
  EXPECT_EQ(Name("Total", 0)->refersTo, "=#REF!");
  EXPECT_EQ(S->ArrayFormulas().front().dataTableAttributes[1].second, "#REF!");
  EXPECT_EQ(S->Range("A1").FormatConditions()(1).AppliesTo(), "$A:$A");
  EXPECT_EQ(S->Range("A1").FormatConditions()(1).Formula1(), "=A1>5");
}

TEST_F(StructureChangeTest, ARenamedSheetIsNamedAnewEverywhere) {
  T->Range("A1").SetFormula(vb::Variant("=S!A1+'S'!B2+SUM(s!A1:A3)"));
  T->Range("A2").SetFormula(vb::Variant("=SUM(S!Total)*2"));
  S->Range("C1").SetFormula(vb::Variant("=A1+T!A1"));
  wb->Names().push_back({"G", "=S!$A$1", 0});
  wb->Names().push_back({"Total", "=S!$A$1:$A$7", 1});
  S->Range("D1:D2").FormatConditions().Add(xl::xlExpression, 0, "=S!$B$1>0");

  S->SetName("My data");
  EXPECT_EQ(Formula(*T, "A1"), "='My data'!A1+'My data'!B2+SUM('My data'!A1:A3)");
  EXPECT_EQ(Formula(*T, "A2"), "=SUM('My data'!Total)*2");
  EXPECT_EQ(Formula(*S, "C1"), "=A1+T!A1");
  EXPECT_EQ(Name("G", 0)->refersTo, "='My data'!$A$1");
  EXPECT_EQ(S->Range("D1").FormatConditions()(1).Formula1(), "='My data'!$B$1>0");
  EXPECT_EQ(Shown(*T, "A1"), "27");  // 1 + 20 + (1 + 2 + 3), as before the rename
  EXPECT_EQ(Shown(*T, "A2"), "56");

  // A name that reads as a cell is quoted, or the formula would take it for one.
  S->SetName("A1");
  EXPECT_EQ(Formula(*T, "A2"), "=SUM('A1'!Total)*2");
  S->SetName("R2C3");
  EXPECT_EQ(Name("G", 0)->refersTo, "='R2C3'!$A$1");
  S->SetName("数据");
  EXPECT_EQ(Formula(*T, "A1"), "=数据!A1+数据!B2+SUM(数据!A1:A3)");
}

TEST_F(StructureChangeTest, ADeletedSheetLeavesRefErrorsAndTakesItsNamesAlong) {
  Worksheet& U = wb->AddWorksheet(nullptr, T);
  U.SetName("U");
  U.Range("A1").SetValue(vb::Variant(5));
  T->Range("A1").SetFormula(vb::Variant("=S!A1+U!A1"));
  T->Range("A2").SetFormula(vb::Variant("=SUM(U!A1:B2)"));
  wb->Names().push_back({"G", "=U!$A$1", 0});
  wb->Names().push_back({"L", "=S!$A$2", 1});   // on S
  wb->Names().push_back({"L", "=U!$A$1", 3});   // on U: goes with it
  EXPECT_EQ(Shown(*T, "A1"), "6");

  app.SetDisplayAlerts(false);
  U.Delete();
  EXPECT_EQ(Formula(*T, "A1"), "=S!A1+#REF!");
  EXPECT_EQ(Formula(*T, "A2"), "=SUM(#REF!)");
  EXPECT_EQ(Shown(*T, "A1"), "#REF!");
  EXPECT_EQ(Shown(*T, "A2"), "#REF!");
  EXPECT_EQ(Name("G", 0)->refersTo, "=#REF!");
  ASSERT_EQ(wb->Names().size(), 2u);
  EXPECT_EQ(Name("L", 1)->refersTo, "=S!$A$2");
  // Other programs write such a reference with its cells after the error: it gives #REF! too, and
  // moves no more.
  T->Range("A4").SetFormula(vb::Variant("=#REF!A1+S!A2"));
  EXPECT_EQ(Shown(*T, "A4"), "#REF!");
  S->Rows(1).Delete();
  EXPECT_EQ(Formula(*T, "A4"), "=#REF!A1+S!A1");
}

TEST_F(StructureChangeTest, SheetLocalNamesKeepTheirSheetThroughInsertsDeletesAndMoves) {
  wb->Names().push_back({"Rate", "=0.1", 0});
  wb->Names().push_back({"Rate", "=0.2", 1});  // on S
  wb->Names().push_back({"Rate", "=0.3", 2});  // on T
  S->Range("C1").SetFormula(vb::Variant("=Rate"));
  T->Range("C1").SetFormula(vb::Variant("=Rate"));
  auto scopes = [&] {
    std::string out;
    for (const xl::DefinedName& n : wb->Names())
      out += n.refersTo + "@" + (n.localSheet ? wb->SheetAt(n.localSheet).Name() : "*") + " ";
    return out;
  };

  Worksheet& first = wb->AddWorksheet(S);  // before S: S and T move one place on
  EXPECT_EQ(scopes(), "=0.1@* =0.2@S =0.3@T ");
  EXPECT_EQ(Shown(*S, "C1"), "0.2");
  EXPECT_EQ(Shown(*T, "C1"), "0.3");
  T->Move(&first);  // T first
  EXPECT_EQ(scopes(), "=0.1@* =0.2@S =0.3@T ");
  app.SetDisplayAlerts(false);
  S->Delete();
  EXPECT_EQ(scopes(), "=0.1@* =0.3@T ");
  EXPECT_EQ(Shown(*T, "C1"), "0.3");
  Worksheet& added = wb->AddWorksheet(nullptr, T);
  added.Range("A1").SetFormula(vb::Variant("=Rate"));
  EXPECT_EQ(Shown(added, "A1"), "0.1");
}

}  // namespace

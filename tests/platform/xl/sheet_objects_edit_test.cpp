// What stands on a sheet besides its cells survives the edits of its rows, columns and sheets:
// pictures and charts move and shrink with their rows and columns, charts' series follow the cells
// and sheets they plot, array formulas refuse an edit that would cut them, data tables keep their
// input cells, and a copied sheet takes its local names and charts along.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace {

namespace fs = std::filesystem;

// The cells a shape covers, as an address ("C5:E10"); a corner on a cell's edge covers no more of it.
std::string Covered(const xl::Worksheet& ws, const xl::Shape& s) {
  const xl::CellPoint first = xl::CellAtPoint(ws, s.left, s.top);
  const xl::CellPoint last = xl::CellAtPoint(ws, s.left + s.width - 0.01, s.top + s.height - 0.01);
  return xl::AreaAddress(xl::Area{first.row, first.col, last.row, last.col}, false, false);
}

class SheetObjectsEditTest : public xltest::HostTest {
 protected:
  // A shape of a kind over the cells of an address, placed on their edges.
  template <class Kind>
  void Add(const std::string& name, const std::string& cells, int placement) {
    auto shape = std::make_shared<Kind>();
    shape->name = name;
    shape->placement = placement;
    const xl::Range r = Sheet().Range(cells);
    xl::PlaceShape(Sheet(), *shape, r.Left(), r.Top(), r.Width(), r.Height());
    Sheet().Shapes().push_back(shape);
  }
  // Each shape of the sheet by its name and the cells it covers.
  std::string Shapes() {
    std::string out;
    for (const auto& s : Sheet().Shapes()) out += (out.empty() ? "" : " ") + s->name + " " + Covered(Sheet(), *s);
    return out;
  }
};

// Pictures that move and size with their cells grow and shrink with the rows and columns inserted
// and deleted inside them; those that move keep their size, and so do charts, as LibreOffice keeps
// them; free-floating ones keep their place in points. All of a shape's rows deleted, it goes (a
// free-floating one stays). Row 7 is twice as high as the others.
TEST_F(SheetObjectsEditTest, PicturesAndChartsMoveAndShrinkWithTheirRowsAndColumns) {
  struct Case {
    const char* lines;
    bool insert;
    const char* after;
  } cases[] = {
      {"6:8", false, "sizes C5:E7 moves G5:I11 chart K2:P17 floats R5:S11"},
      {"3:4", false, "sizes C3:E8 moves G3:I8 chart K2:P16 floats R5:S10"},
      {"6:7", true, "sizes C5:E12 moves G5:I10 chart K2:P16 floats R5:S10"},
      // Rows inserted right below a shape leave it as it was.
      {"11:12", true, "sizes C5:E10 moves G5:I10 chart K2:P16 floats R5:S10"},
      {"5:10", false, "chart K2:P17 floats R5:S11"},
      {"1:20", false, "floats R5:S11"},
      {"D:D", false, "sizes C5:D10 moves F5:H10 chart J2:O16 floats R5:S10"},
      {"A:B", true, "sizes E5:G10 moves I5:K10 chart M2:R16 floats R5:S10"},
  };
  for (const Case& c : cases) {
    app.Workbooks().Add();
    Sheet().Rows(7).SetRowHeight(2 * Sheet().StandardHeight());
    Add<xl::Picture>("sizes", "C5:E10", xl::xlMoveAndSize);
    Add<xl::Picture>("moves", "G5:I10", xl::xlMove);
    Add<xl::ChartObject>("chart", "K2:P16", xl::xlMoveAndSize);
    Add<xl::Picture>("floats", "R5:S10", xl::xlFreeFloating);
    const std::string lines = c.lines;
    const xl::Range range = lines[0] >= 'A' ? Sheet().Columns(lines) : Sheet().Rows(lines);
    if (c.insert) range.Insert();
    else range.Delete();
    EXPECT_EQ(Shapes(), c.after) << (c.insert ? "insert " : "delete ") << c.lines;
  }
}

// An array formula over D3:D5: an edit that moves or deletes part of it is refused with the host's
// message and changes nothing; one that moves or deletes it whole goes through.
TEST_F(SheetObjectsEditTest, AnEditThatCutsAnArrayFormulaIsRefused) {
  struct Case {
    const char* range;
    bool insert;
    int shift;
    bool refused;
  } cases[] = {
      {"4:4", false, 0, true},   // a middle row
      {"3:3", false, 0, true},   // the row of its formula
      {"5:6", false, 0, true},   // its last row and one below
      {"4:4", true, 0, true},    // a row inserted inside it
      {"D:D", true, 0, false},   // columns move it whole
      {"C4:D4", false, xl::xlShiftUp, true},
      {"C2:E2", false, xl::xlShiftUp, false},  // the band holds all its columns: it moves up whole
      {"C1:C9", false, xl::xlShiftToLeft, false},
      {"D1:D2", true, xl::xlShiftDown, false},
      {"B6:C6", true, xl::xlShiftDown, false},  // beside it
      {"A5:D5", true, xl::xlShiftDown, true},
      {"1:2", false, 0, false},
      {"3:5", false, 0, false},  // all of it
  };
  for (const Case& c : cases) {
    app.Workbooks().Add();
    xl::Worksheet& ws = Sheet();
    for (long r = 1; r <= 6; ++r) ws.Cells(r, 1).SetValue(vb::Variant(r));
    ws.Range("D3").SetFormula(vb::Variant("=A3:A5*2"));
    ws.Range("D4").SetValue(vb::Variant(8));
    ws.Range("D5").SetValue(vb::Variant(10));
    ws.ArrayFormulas().push_back({xl::Area{3, 4, 5, 4}, "", false, {}});
    const std::string label = std::string(c.insert ? "insert " : "delete ") + c.range;
    const xl::Range range = ws.Range(c.range);
    std::string refusal;
    try {
      if (c.insert) range.Insert(c.shift);
      else range.Delete(c.shift);
    } catch (const xl::HostError& e) {
      refusal = e.what();
    }
    if (!c.refused) {
      EXPECT_EQ(refusal, "") << label;
      continue;
    }
    EXPECT_EQ(refusal, "不能更改数组的某一部分。") << label;
    EXPECT_EQ(ws.Range("D3").Formula().AsString(), "=A3:A5*2") << label;
    EXPECT_EQ(ws.Range("A6").Value().AsDouble(), 6) << label;
    ASSERT_EQ(ws.ArrayFormulas().size(), 1u) << label;
    EXPECT_EQ(ws.ArrayFormulas().front().area, (xl::Area{3, 4, 5, 4})) << label;
  }
}

// Code writing cells meets the same rule as a person: Value, Value2, Formula, FormulaR1C1,
// ClearContents, the paste of values and the values of texts kept refuse a write into part of an
// array entered at once and leave it whole; a write over all of it replaces it.
TEST_F(SheetObjectsEditTest, CodeWritingPartOfAnArrayIsRefusedAndAllOfItReplacesIt) {
  struct Case {
    const char* name;
    const char* range;
    std::function<void(xl::Range)> write;
    bool refused;
  };
  const Case cases[] = {
      {"Value into its first cell", "D3", [](xl::Range r) { r.SetValue(vb::Variant(1)); }, true},
      {"Value2 into a middle cell", "D4", [](xl::Range r) { r.SetValue2(vb::Variant(1)); }, true},
      {"Formula over it and a cell beside", "D4:E5", [](xl::Range r) { r.SetFormula(vb::Variant("=1")); }, true},
      {"FormulaR1C1 into its last cell", "D5", [](xl::Range r) { r.SetFormulaR1C1(vb::Variant("=R1C1")); }, true},
      {"ClearContents of a middle cell", "D4", [](xl::Range r) { r.ClearContents(); }, true},
      {"a table of values", "C3:D3", [](xl::Range r) { xl::PutValues(r, vb::Variant(vb::Array(1, 1, 1, 2))); }, true},
      {"the paste of values", "D3", [](xl::Range r) { xl::PasteValues(r.Parent().Range("A1"), r); }, true},
      {"the formulas made values", "D3:D4", [](xl::Range r) { xl::FormulasToValues(r); }, true},
      {"Value beside it", "E3", [](xl::Range r) { r.SetValue(vb::Variant(1)); }, false},
      {"Value over all of it", "D3:D5", [](xl::Range r) { r.SetValue(vb::Variant(1)); }, false},
      {"ClearContents of all of it", "C2:D6", [](xl::Range r) { r.ClearContents(); }, false},
  };
  for (const Case& c : cases) {
    app.Workbooks().Add();
    xl::Worksheet& ws = Sheet();
    for (long r = 1; r <= 6; ++r) ws.Cells(r, 1).SetValue(vb::Variant(r));
    ws.Range("D3").SetFormula(vb::Variant("=A3:A5*2"));
    ws.Range("D4").SetValue(vb::Variant(8));
    ws.Range("D5").SetValue(vb::Variant(10));
    ws.ArrayFormulas().push_back({xl::Area{3, 4, 5, 4}, "", false, {}});
    std::string refusal;
    try {
      c.write(ws.Range(c.range));
    } catch (const xl::HostError& e) {
      refusal = e.what();
    }
    if (!c.refused) {
      EXPECT_EQ(refusal, "") << c.name;
      if (std::string(c.range) != "E3") EXPECT_TRUE(ws.ArrayFormulas().empty()) << c.name;
      continue;
    }
    EXPECT_EQ(refusal, "不能更改数组的某一部分。") << c.name;
    EXPECT_EQ(ws.Range("D3").Formula().AsString(), "=A3:A5*2") << c.name;
    EXPECT_EQ(ws.Range("D4").Value().AsDouble(), 8) << c.name;
    EXPECT_TRUE(ws.Range("C3").Value().IsEmpty()) << c.name;
    EXPECT_TRUE(ws.Range("E4").Value().IsEmpty()) << c.name;
    ASSERT_EQ(ws.ArrayFormulas().size(), 1u) << c.name;
    EXPECT_EQ(ws.ArrayFormulas().front().area, (xl::Area{3, 4, 5, 4})) << c.name;
  }
}

TEST_F(SheetObjectsEditTest, ACopiedSheetTakesItsLocalNamesAlong) {
  xl::Worksheet& S = Sheet();
  S.SetName("S");
  for (long r = 1; r <= 3; ++r) S.Cells(r, 1).SetValue(vb::Variant(r));
  for (const auto& [name, refersTo, local] : {std::tuple{"LS", "=S!$A$1:$A$3", 1L}, std::tuple{"G", "=S!$A$1", 0L}}) {
    xl::DefinedName n;
    n.name = name;
    n.refersTo = refersTo;
    n.localSheet = local;
    wb->Names().push_back(n);
  }
  S.Range("B1").SetFormula(vb::Variant("=SUM(LS)"));
  S.Copy(nullptr, &S);
  xl::Worksheet& copy = wb->WorksheetNamed("S (2)");
  copy.Range("A1").SetValue(vb::Variant(10));
  wb->Calculate();
  EXPECT_EQ(copy.Range("B1").Text(), "15");
  EXPECT_EQ(S.Range("B1").Text(), "6");
  std::vector<std::string> names;
  for (const xl::DefinedName& n : wb->Names())
    names.push_back(n.name + " " + std::to_string(n.localSheet) + " " + n.refersTo);
  EXPECT_EQ(names, (std::vector<std::string>{"LS 1 =S!$A$1:$A$3", "G 0 =S!$A$1", "LS 2 ='S (2)'!$A$1:$A$3"}));
}

// The workbook of the fixture script: a chart over D2:J16 of sheet S plotting S and Data, pictures,
// an array formula and a name local to S.
class ChartFileTest : public xltest::FixtureScriptTest {
 protected:
  ChartFileTest() : FixtureScriptTest("drawing_objects.py") {}
  std::string SavedAndDescribed(xl::Workbook& book, const std::string& name) {
    const fs::path saved = machine.Root() / name;
    book.SaveAs(saved);
    return Describe(saved);
  }
};

TEST_F(ChartFileTest, ChartSeriesFollowTheRowsAndSheetsTheyPlot) {
  xl::Workbook& book = app.Workbooks().Open(Make("make", "charts.xlsx"));
  book.WorksheetNamed("S").Rows("3:4").Delete();
  book.WorksheetNamed("Data").Rows(1).Insert();
  book.WorksheetNamed("Data").SetName("My data");
  book.WorksheetNamed("S").SetName("Sums");
  std::string seen = SavedAndDescribed(book, "moved.xlsx");
  EXPECT_NE(seen.find("chart 1\tSums!B1\nchart 1\tSums!$A$2:$A$18\nchart 1\tSums!$B$2:$B$18\n"
                      "chart 1\tSums!$A$2:$A$18\nchart 1\t'My data'!$A$2:$A$11\n"),
            std::string::npos)
      << seen;
  // A copy's chart plots the copy; the chart of a deleted sheet's data reads #REF! there.
  book.WorksheetNamed("Sums").Copy(nullptr, &book.WorksheetNamed("Sums"));
  app.SetDisplayAlerts(false);
  book.WorksheetNamed("My data").Delete();
  seen = SavedAndDescribed(book, "copied.xlsx");
  EXPECT_NE(seen.find("chart 2\t'Sums (2)'!B1\nchart 2\t'Sums (2)'!$A$2:$A$18\nchart 2\t'Sums (2)'!$B$2:$B$18\n"
                      "chart 2\t'Sums (2)'!$A$2:$A$18\nchart 2\t#REF!\n"),
            std::string::npos)
      << seen;
  EXPECT_NE(seen.find("chart 1\tSums!B1\n"), std::string::npos) << seen;
}

// A picture keeps how it follows its cells through a save: moving and sizing with them, or moving
// only.
TEST_F(ChartFileTest, PicturesKeepHowTheyFollowTheirCells) {
  xl::Workbook& book = app.Workbooks().Open(Make("make", "pictures.xlsx"));
  const fs::path saved = machine.Root() / "saved.xlsx";
  book.SaveAs(saved);
  book.Close(false);
  xl::Workbook& again = app.Workbooks().Open(saved);
  std::string placements;
  for (const auto& shape : again.WorksheetNamed("S").Shapes())
    placements += shape->name + " " + std::to_string(shape->placement) + "\n";
  EXPECT_EQ(placements, "Chart 1 1\nImage 2 1\nImage 3 2\n");
}

// A two-variable data table reads its row input cell (r1) and its column input cell (r2): both
// follow the rows inserted and deleted above them, in the file saved.
TEST_F(ChartFileTest, ATwoVariableDataTableKeepsBothInputCells) {
  xl::Worksheet& S = Sheet();
  S.SetName("S");
  S.Range("A5").SetValue(vb::Variant(1));
  S.ArrayFormulas().push_back(
      {xl::Area{6, 2, 7, 3}, "", true, {{"dt2D", "1"}, {"dtr", "1"}, {"r1", "A2"}, {"r2", "A4"}}});
  const fs::path given = machine.Root() / "table.xlsx";
  wb->SaveAs(given);
  xl::Workbook& book = app.Workbooks().Open(given);
  book.WorksheetNamed("S").Rows(3).Insert();
  EXPECT_NE(SavedAndDescribed(book, "inserted.xlsx").find("table S B7:C8 r1 A2 r2 A5"), std::string::npos);
  book.WorksheetNamed("S").Rows("1:1").Delete();
  EXPECT_NE(SavedAndDescribed(book, "deleted.xlsx").find("table S B6:C7 r1 A1 r2 A4"), std::string::npos);
}

}  // namespace

// Sheet parts as other programs write them come back from open and save as they were: column
// widths between whole pixels and the sheet's default width, row heights fitted to their text, the
// sheet's own default height and rows hidden by default, array formulas and dynamic arrays, cells
// of the rarer shapes, texts with blanks at their ends, formulas calling functions the host lacks,
// and print titles, tooltips and one-cell merges. What openpyxl and LibreOffice read is the same
// before and after.
#include <gtest/gtest.h>

#include "platform/xl/formula/formula.h"
#include "platform/xl/model/range.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace xl {
namespace {

using xltest::Part;

class XlsxSheetDialectsTest : public xltest::FixtureScriptTest {
 protected:
  XlsxSheetDialectsTest() : FixtureScriptTest("sheet_dialects.py") {}
};

// Each kind of workbook, opened and saved: openpyxl and the package's XML read the same from the
// saved file as from the given one, and that includes the feature itself.
TEST_F(XlsxSheetDialectsTest, EachFeatureComesBackAsItWas) {
  ExpectEachComesBack({
      {"widths",
       {"sheetFormatPr [('baseColWidth', 10.0), ('defaultColWidth', 10.83203125), ('defaultRowHeight', 16.0)]",
        "col 1:1 width 12.71 custom True", "col 2:3 width 13.50 custom True", "col 4:4 width 20.50 custom False",
        "col 6:6 width 7.43 custom True"}},
      {"heights",
       {"sheetFormatPr []", "row 1 ht 30.00 custom False", "row 2 ht 21.75 custom False", "row 3 ht 7.50 custom True",
        "row 5 ht 24.60 custom True"}},
      {"font-height", {"sheetFormatPr []", "row 2 ht 18.00 custom False"}},
      {"zero-height",
       {"sheetFormatPr [('zeroHeight', True)]", "row 1 ht None custom False hidden False",
        "row 2 ht None custom False hidden False", "row 3 ht 20.25 custom True hidden False",
        "row 4 ht None custom False hidden True"}},
      {"arrays",
       {"formula C1 =A1:A3*B1:B3 {'t': 'array', 'ref': 'C1:C3'}",
        "formula D1 =_xlfn._xlws.SORT(A1:A3) {'t': 'array', 'ref': 'D1:D3'}",
        "formula E1 =SUM(A1:A3*B1:B3) {'t': 'array', 'ref': 'E1'}", "cell metadata D1 1", "metadata part True",
        "values Arrays [[3, 1, 3, 1, 11], [1, 2, 2, 2, None], [2, 3, 6, 3, None]]"}},
      {"texts",
       {"values Texts [['first', None, None, datetime.time(10, 10, 10), datetime.datetime(2024, 3, 1, 0, 0), "
        "datetime.time(23, 59)]]"}},
      {"blanks",
       {"comment B2 '  lead and trail\\n'", "comment C3 '\\nline first'",
        "comments1 t '  lead and trail\\n' xml:space=preserve", "comments1 t '\\nline first' xml:space=preserve",
        "sheet1 v 'ab  ' xml:space=preserve", "sheet1 v '\\nab' xml:space=preserve", "sheet1 v 'ab  ' xml:space=None",
        "sheet1 v ' ab\\t' xml:space=None"}},
      {"functions", {"values Functions [[1, 5, None, 5, None, '#NAME?', 6]"}},
      {"smaller", {"hyperlink A2 None None only a tip", "merged ['B1', 'C2:D3']", "print titles $1:$2"}},
  });
}

// LibreOffice shows the same text in every cell of each workbook before and after (the cells as
// shown: a time LibreOffice reads from an ISO text shows as that text).
TEST_F(XlsxSheetDialectsTest, LibreOfficeShowsTheSameCells) {
  const std::vector<std::string> shown = ExpectLibreOfficeShowsTheSame(
      {"widths", "heights", "zero-height", "arrays", "texts", "blanks", "functions", "smaller"});
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_NE(shown[4].find("10:10:10"), std::string::npos) << shown[4];
}

// The rarer shapes of cells read as other programs read them: an empty shared-string index is no
// string, an inline string without text is blank, an ISO time is a time.
TEST_F(XlsxSheetDialectsTest, CellsOfRarerShapesReadAsTheyMean) {
  Worksheet& ws = app.Workbooks().Open(Make("texts")).WorksheetAt(1);
  const CellStore& s = ws.Store();
  EXPECT_EQ(s.Value(1, 1), vb::Variant("first"));
  EXPECT_FALSE(s.HasValue(1, 2));
  EXPECT_FALSE(s.HasValue(1, 3));
  ASSERT_TRUE(s.Value(1, 4).IsDate());
  EXPECT_NEAR(s.Value(1, 4).AsDateSerial(), (10 * 3600 + 10 * 60 + 10) / 86400.0, 1e-9);
  EXPECT_EQ(ws.Range("D1").Text(), "10:10:10");
  ASSERT_TRUE(s.Value(1, 6).IsDate());
  EXPECT_NEAR(s.Value(1, 6).AsDateSerial(), (23 * 60 + 59) / 1440.0, 1e-9);
  EXPECT_EQ(s.Value(1, 5), vb::Variant::Date(45352));
}

// The blanks at the ends of a formula's text result count where the file marks them to be kept;
// unmarked ones, leading or trailing, are no part of the text, as spreadsheet programs read it.
TEST_F(XlsxSheetDialectsTest, UnmarkedBlanksAtTheEndsOfAFormulasTextAreNotRead) {
  Worksheet& ws = app.Workbooks().Open(Make("blanks")).WorksheetAt(1);
  EXPECT_EQ(ws.Range("B1").Value(), vb::Variant("ab  "));
  EXPECT_EQ(ws.Range("C1").Value(), vb::Variant("\nab"));
  EXPECT_EQ(ws.Range("D1").Value(), vb::Variant("ab"));
  EXPECT_EQ(ws.Range("E1").Value(), vb::Variant("ab"));
}

// Formulas calling functions the host lacks keep the result the file gave, or none, through
// opening, a recalculation after a typed value and saving; no #NAME? is written for them. A formula
// reading such a cell without a result has none either; a function nobody has stays #NAME?.
TEST_F(XlsxSheetDialectsTest, FunctionsTheHostLacksKeepTheirResults) {
  Workbook& opened = app.Workbooks().Open(Make("functions"));
  Worksheet& ws = opened.WorksheetAt(1);
  auto check = [&](double sum) {
    EXPECT_TRUE(ws.Store().Value(1, 3).IsEmpty());        // CUBEMEMBER, no result given
    EXPECT_EQ(ws.Store().Value(1, 4), vb::Variant(5.0));  // CUBEVALUE, its result
    EXPECT_TRUE(ws.Store().Value(1, 5).IsEmpty());        // C1+1
    EXPECT_EQ(ws.Store().Value(1, 6), vb::Variant::Error(kErrName));
    EXPECT_EQ(ws.Store().Value(1, 7), vb::Variant(sum));
  };
  check(6);
  ws.Range("A1").SetValue(vb::Variant(2.0));
  opened.Calculate();
  check(7);
  const auto saved = machine.Root() / "functions-saved.xlsx";
  opened.SaveAs(saved);
  const std::string xml = Part(saved, "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("<f>CUBEMEMBER(A1,B1)</f></c>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<f>C1+1</f></c>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<f>CUBEVALUE(A1,B1)</f><v>5</v>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("#NAME?"), xml.rfind("#NAME?")) << xml;  // only NOSUCHFUNCTION's
  EXPECT_TRUE(IsSpreadsheetFunction("CUBEMEMBER"));
  EXPECT_TRUE(IsSpreadsheetFunction("_XLFN.XLOOKUP"));
  EXPECT_FALSE(IsSpreadsheetFunction("NOSUCHFUNCTION"));
}

// Array formulas move with their cells: rows inserted above and a column deleted before them take
// the area along, and the file says so. A formula typed into the cell of one is a formula of its own.
TEST_F(XlsxSheetDialectsTest, ArrayFormulasMoveWithTheirCells) {
  Workbook& opened = app.Workbooks().Open(Make("arrays"));
  Worksheet& ws = opened.WorksheetAt(1);
  ASSERT_NE(ws.ArrayFormulaAt(1, 4), nullptr);
  EXPECT_EQ(ws.ArrayFormulaAt(1, 4)->cellMetadata, "1");
  ws.InsertRowsAt(1, 2);
  ws.DeleteColumnsAt(2, 1);
  const auto saved = machine.Root() / "arrays-moved.xlsx";
  opened.SaveAs(saved);
  const std::string seen = Describe(saved);
  for (const char* fact : {"formula B3 ", "{'t': 'array', 'ref': 'B3:B5'}", "formula C3 =_xlfn._xlws.SORT(",
                           "{'t': 'array', 'ref': 'C3:C5'}", "formula D3 ", "{'t': 'array', 'ref': 'D3'}",
                           "cell metadata C3 1"})
    EXPECT_NE(seen.find(fact), std::string::npos) << fact << "\n" << seen;
  ws.Range("D3").SetFormula(vb::Variant("=1+1"));
  EXPECT_EQ(ws.ArrayFormulaAt(3, 4), nullptr);
  opened.Save();
  const std::string typed = Describe(saved);
  EXPECT_NE(typed.find("formula D3 =1+1 \n"), std::string::npos) << typed;
  EXPECT_NE(typed.find("'ref': 'C3:C5'"), std::string::npos) << typed;
}

// A sheet that hides its rows by default shows only the rows it lists, in the model too; showing
// every row turns the default.
TEST_F(XlsxSheetDialectsTest, RowsHiddenByDefaultStayHidden) {
  Worksheet& ws = app.Workbooks().Open(Make("zero-height")).WorksheetAt(1);
  EXPECT_FALSE(ws.IsRowHidden(1));
  EXPECT_FALSE(ws.IsRowHidden(2));
  EXPECT_EQ(ws.RowHeightOf(3), 20.25);
  EXPECT_TRUE(ws.IsRowHidden(4));
  EXPECT_TRUE(ws.IsRowHidden(5));
  EXPECT_EQ(ws.RowHeightOf(100), 0);
  ws.SetRowsHidden(1, kMaxRows, false);
  EXPECT_FALSE(ws.Defaults().rowsHidden);
  EXPECT_FALSE(ws.IsRowHidden(4));
  EXPECT_EQ(ws.RowHeightOf(100), 15);
  EXPECT_EQ(ws.RowHeightOf(3), 20.25);
}

}  // namespace
}  // namespace xl

// Workbooks in shapes other programs write come back from open and save as they were: alignments
// that shrink beside wrapped, distributed or justified text, pictures with a colour profile or
// bytes no picture library decodes, formulas reading other workbooks (worked out from the values
// the workbook keeps of them), names of a sheet whose name holds "!", array formulas over whole rows
// and columns, ISO dates in General cells, formulas written with their "=", expression rules whose
// first formula is empty, data tables whose first cell holds no value, in sheet parts with and
// without a prefix, and texts with blanks at their ends that the file does or does not mark to be
// kept. What openpyxl and LibreOffice read is the same before and after.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/xl/formula/formula.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/platform/xl/xlsx_test_support.h"

namespace xl {
namespace {

using xltest::Part;

class XlsxWorkbookDialectsTest : public xltest::FixtureScriptTest {
 protected:
  XlsxWorkbookDialectsTest() : FixtureScriptTest("workbook_dialects.py") {}

  // What the host shows of an area of a workbook's first sheet, as LibreOffice writes it as text:
  // a line of each row, its cells' texts between commas; the cells of the blank areas show nothing.
  std::string Shown(const std::string& kind, const Area& area, std::initializer_list<Area> blank = {}) {
    Worksheet& ws = app.Workbooks().Open(Make(kind)).WorksheetAt(1);
    std::string out;
    for (long row = area.row1; row <= area.row2; ++row) {
      for (long col = area.col1; col <= area.col2; ++col) {
        if (col > area.col1) out += ',';
        if (std::none_of(blank.begin(), blank.end(), [&](const Area& b) { return b.Contains(row, col); }))
          out += ws.Cells(row, col).Text();
      }
      out += '\n';
    }
    return out;
  }
};

// The data tables of the table workbooks: C4:D4 and C6:D6, each worked out from the formula on its
// left for the inputs above it.
constexpr const char* kDataTable = "data table C4 [('dt2D', '0'), ('dtr', '1'), ('r1', 'A1'), ('ref', 'C4:D4'), ('t', 'dataTable')]";
constexpr const char* kFormattedDataTable =
    "data table C6 [('dt2D', '0'), ('dtr', '1'), ('r1', 'A1'), ('ref', 'C6:D6'), ('t', 'dataTable')]";

// Each kind of workbook, opened and saved: openpyxl and the package's XML read the same from the
// saved file as from the given one, and that includes the feature itself.
TEST_F(XlsxWorkbookDialectsTest, EachShapeComesBackAsItWas) {
  ExpectEachComesBack({
      {"alignments",
       {"alignment A1 [('shrinkToFit', '1'), ('wrapText', '1')]",
        "alignment B1 [('horizontal', 'distributed'), ('indent', '1'), ('justifyLastLine', '1'), ('shrinkToFit', "
        "'1'), ('vertical', 'center')]",
        "alignment C1 [('horizontal', 'justify'), ('readingOrder', '2'), ('shrinkToFit', '1')]"}},
      {"profile-picture", {"picture at col 1 row 1 bytes 2957025389bc", "picture at col 3 row 4 bytes 2a895a61acf4"}},
      {"external", {"values Linked [[5, 10, 4, 9]]"}},
      {"bang-sheet",
       {"sheet 'Q1!Plan' print area ['$A$1:$B$2'] titles $1:$1", "name Title sheet 1 'Q1!Plan'!$A$1",
        "name Everywhere sheet None 'Q1!Plan'!$B$1"}},
      {"whole-arrays", {"formula A1 =1 {'t': 'array', 'ref': 'A1:XFD1'}", "formula A1 =2 {'t': 'array', 'ref': 'A1:A1048576'}"}},
      {"iso-dates",
       {"number format A1 General", "number format B1 General", "number format C1 General",
        "values Dates [[datetime.datetime(1976, 11, 22, 8, 30), datetime.datetime(1976, 11, 22, 0, 0), "
        "datetime.time(8, 30), datetime.datetime(2024, 3, 1, 0, 0)]]"}},
      {"empty-rule",
       {"conditional format A1 [('expression', [None, '$C$1=5'])]",
        "conditional format B1 [('expression', ['$C$1=5'])]"}},
      {"prefixed-table", {kDataTable, kFormattedDataTable}},
      {"valueless-table", {kDataTable, kFormattedDataTable}},
  });
}

// LibreOffice shows the same text in every cell of each workbook before and after.
TEST_F(XlsxWorkbookDialectsTest, LibreOfficeShowsTheSameCells) {
  const std::vector<std::string> shown = ExpectLibreOfficeShowsTheSame(
      {"alignments", "external", "whole-arrays", "iso-dates", "equals-formula", "empty-rule", "bare-blanks"});
  // LibreOffice keeps the blanks of every <t>; those of a formula's text result only where the
  // file marks them to be kept.
  EXPECT_EQ(shown.back(),
            " lead,trail ,  ,a b,bold plain, x ,end ,lead\n"
            " lead,trail ,  ,a b,bold plain, x ,end , lead\n"
            ",,,,, x , x ,y\n"
            ",,,,,,, y\n");
}

// Texts with blanks at their ends come back marked as the file marked them: with xml:space
// "preserve" where it had it, without where it had none (so that every program shows what it
// showed), texts of blanks alone and runs of one blank included. A formula's text result or a
// "str" text whose blanks the file does not mark is read as LibreOffice reads it, without them, and
// saved as the file had it, blanks and all, unmarked. A text typed with blanks at its ends is saved
// marked, so that it keeps them.
TEST_F(XlsxWorkbookDialectsTest, TextsKeepTheirBlanksAsTheFileMarkedThem) {
  struct Case {
    const char* given;
    const char* saved;  // nullptr: as given
  };
  const Case cases[] = {
      {"text A1 ' lead' marked False", nullptr},
      {"text B1 'trail ' marked False", nullptr},
      {"text C1 '  ' marked False", nullptr},
      {"text D1 'a b' marked False", "text D1 'a b' marked None"},
      {"text E1 'bold plain' marked False", nullptr},
      {"text F1 ' x ' marked False", nullptr},
      {"text G1 'end ' marked False", nullptr},
      {"text H1 ' lead' marked False", nullptr},
      {"text A2 ' lead' marked True", nullptr},
      {"text B2 'trail ' marked True", nullptr},
      {"text C2 '  ' marked True", nullptr},
      {"text D2 'a b' marked True", "text D2 'a b' marked None"},
      {"text E2 'bold plain' marked True", nullptr},
      {"text F2 ' x ' marked True", nullptr},
      {"text G2 'end ' marked True", nullptr},
      {"text H2 ' lead' marked True", nullptr},
      {"text F3 ' x ' marked False", nullptr},
      {"text G3 ' x ' marked True", nullptr},
      {"text H3 ' y' marked False", nullptr},
      {"text H4 ' y' marked True", nullptr},
  };
  const auto given = Make("bare-blanks");
  Workbook& wb = app.Workbooks().Open(given);
  Worksheet& ws = wb.WorksheetAt(1);
  const CellStore& store = ws.Store();
  for (const auto& [cell, value] : {std::pair{"A1", " lead"}, {"C1", "  "}, {"G1", "end "}, {"H1", "lead"},
                                    {"H2", " lead"}, {"F3", " x "}, {"H3", "y"}, {"H4", " y"}})
    EXPECT_EQ(ws.Range(cell).Value(), vb::Variant(value)) << cell;
  // The run of one blank keeps its own font between the others.
  const CharacterRuns* runs = store.Runs(1, 5);
  ASSERT_TRUE(runs);
  ASSERT_EQ(runs->size(), 2u);
  EXPECT_EQ((*runs)[1].start, 4u);
  EXPECT_EQ((*runs)[1].length, 1u);
  EXPECT_EQ((*runs)[1].font.italic, std::optional<bool>(true));
  wb.Close(false);
  const std::string before = Describe(given), after = Describe(OpenAndSave(given));
  for (const Case& c : cases) {
    EXPECT_NE(before.find(c.given), std::string::npos) << c.given << "\n" << before;
    EXPECT_NE(after.find(c.saved ? c.saved : c.given), std::string::npos) << c.given << "\n" << after;
  }

  Workbook& typed = app.Workbooks().Open(given);
  typed.WorksheetAt(1).Range("B1").SetValue(vb::Variant(" typed "));
  const auto saved = machine.Root() / "typed.xlsx";
  typed.SaveAs(saved);
  typed.Close(false);
  EXPECT_NE(Describe(saved).find("text B1 ' typed ' marked True"), std::string::npos);
  EXPECT_EQ(app.Workbooks().Open(saved).WorksheetAt(1).Range("B1").Value(), vb::Variant(" typed "));
}

// LibreOffice shows what the host shows: the cells worked out from another workbook's kept values,
// and the cells around a data table whose first cell holds no value (LibreOffice leaves the cells
// of a data table to a calculation of its own, and shows them empty).
TEST_F(XlsxWorkbookDialectsTest, LibreOfficeShowsWhatTheHostShows) {
  const std::vector<std::string> shown = ExpectLibreOfficeShowsTheSame({"prefixed-table", "valueless-table", "external-cache"});
  ASSERT_EQ(shown.size(), 3u);
  const Area sheet{1, 1, 6, 4}, first{4, 3, 4, 4}, second{6, 3, 6, 4};
  EXPECT_EQ(shown[0], Shown("prefixed-table", sheet, {first, second}));
  EXPECT_EQ(shown[1], Shown("valueless-table", sheet, {first, second}));
  EXPECT_EQ(shown[2].substr(0, shown[2].find('\n') + 1), Shown("external-cache", Area{1, 1, 1, 7}));
}

// Formulas reading another workbook take the values its link keeps: numbers, a text, a logical
// value, an error, single cells and ranges, by quoted and unquoted sheet names, on open and when
// calculated again. What the link lacks (a cell, the workbook, the sheet, every cell of a range)
// leaves the result the file gave, or none, and nothing is saved with an error the file did not
// have. The link part is saved as it came.
TEST_F(XlsxWorkbookDialectsTest, ReferencesIntoAnotherWorkbookReadItsKeptValues) {
  const auto given = Make("external-cache");
  Workbook& wb = app.Workbooks().Open(given);
  Worksheet& ws = wb.WorksheetAt(1);
  const std::pair<const char*, vb::Variant> expected[] = {
      {"A1", 5.0}, {"B1", 4.0}, {"C1", 6.0}, {"D1", "from there"}, {"E1", true}, {"F1", vb::Variant::Error(kErrDiv0)},
      {"G1", 13.0}, {"A2", 7.0}, {"B2", 8.0}, {"C2", 9.0}, {"D2", 6.0}, {"E2", vb::Variant()}};
  for (const auto& [cell, value] : expected) EXPECT_EQ(ws.Range(cell).Value(), value) << cell;
  ws.Range("E1").SetFormula(vb::Variant("=SUM('[1]Sheet name'!A2:A9)*[1]Plain!A1"));
  wb.Calculate();
  for (const auto& [cell, value] :
       {std::pair{"E1", vb::Variant(15.0)}, {"A2", vb::Variant(7.0)}, {"D2", vb::Variant(6.0)}, {"E2", vb::Variant()}})
    EXPECT_EQ(ws.Range(cell).Value(), value) << cell;

  const auto saved = machine.Root() / "external-saved.xlsx";
  wb.SaveAs(saved);
  EXPECT_EQ(Part(saved, "xl/externalLinks/externalLink1.xml"), Part(given, "xl/externalLinks/externalLink1.xml"));
  const std::string rels = Part(saved, "xl/externalLinks/_rels/externalLink1.xml.rels");
  EXPECT_NE(rels.find("/externalLinkPath\" Target=\"other.xlsx\" TargetMode=\"External\"/>"), std::string::npos) << rels;
  const std::string xml = Part(saved, "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("<c r=\"E2\"><f>[1]Plain!B5</f></c>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("#REF!"), std::string::npos) << xml;
}

// Formulas reading another workbook, and what reads them, give the results the file gave though the
// workbook asks to be calculated on open (worked out from the values it keeps, they are the same). A
// formula written with its "=" is read without it and worked out; none is saved with an error.
TEST_F(XlsxWorkbookDialectsTest, FormulasKeepWhatTheHostCannotTell) {
  Workbook& linked = app.Workbooks().Open(Make("external"));
  const CellStore& store = linked.WorksheetAt(1).Store();
  for (const auto& [col, value] : {std::pair{1L, 5.0}, {2L, 10.0}, {3L, 4.0}, {4L, 9.0}})
    EXPECT_EQ(store.Value(1, col), vb::Variant(value)) << col;
  linked.WorksheetAt(1).Range("D1").SetFormula(vb::Variant("='[1]Sheet name'!$G$7+1"));
  linked.Calculate();
  EXPECT_EQ(store.Value(1, 2), vb::Variant(10.0));

  Workbook& equals = app.Workbooks().Open(Make("equals-formula"));
  Worksheet& ws = equals.WorksheetAt(1);
  EXPECT_EQ(ws.Range("A1").Formula().AsString(), "=B2");
  EXPECT_EQ(ws.Store().Value(1, 1), vb::Variant(7.0));
  EXPECT_EQ(ws.Store().Value(1, 2), vb::Variant(8.0));
  EXPECT_EQ(ws.Store().Value(1, 3), vb::Variant(14.0));
  const auto saved = machine.Root() / "equals-saved.xlsx";
  equals.SaveAs(saved);
  const std::string xml = Part(saved, "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("<f>B2</f><v>7</v>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("#NAME?"), std::string::npos) << xml;
}

// A picture the picture library reads with a warning is a picture; one it cannot decode at all is
// held with its bytes at its place, and written back as it came after the other is moved.
TEST_F(XlsxWorkbookDialectsTest, PicturesStayWhateverTheirBytes) {
  Workbook& wb = app.Workbooks().Open(Make("profile-picture"));
  Worksheet& ws = wb.WorksheetAt(1);
  ASSERT_EQ(ws.Shapes().size(), 2u);
  const auto* profiled = dynamic_cast<const Picture*>(ws.Shapes()[0].get());
  const auto* undecoded = dynamic_cast<const Picture*>(ws.Shapes()[1].get());
  ASSERT_TRUE(profiled && undecoded);
  EXPECT_EQ(profiled->pixelWidth, 2);
  EXPECT_EQ(undecoded->pixelWidth, 0);
  EXPECT_EQ(undecoded->topLeftRow, 5);
  EXPECT_EQ(undecoded->topLeftColumn, 4);
  EXPECT_NEAR(undecoded->width, 30, 1e-9);
  ws.Shapes()[0]->left += 10;
  const auto saved = machine.Root() / "pictures-saved.xlsx";
  wb.SaveAs(saved);
  const std::string seen = Describe(saved);
  EXPECT_NE(seen.find("picture at col 3 row 4 bytes 2a895a61acf4"), std::string::npos) << seen;
  EXPECT_NE(seen.find("bytes 2957025389bc"), std::string::npos) << seen;
}

}  // namespace
}  // namespace xl

// A sheet's view and rules as the file wrote them: panes split but not frozen keep their places and
// the selection of every pane (custom views too), and conditional formats keep the order of their
// elements and rules with their priorities, the host's new rules coming last.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/xl/model/application.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbooks.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_machine.h"

namespace xl {
namespace {

namespace fs = std::filesystem;
using xltest::HandBook;

class XlsxViewsAndRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing"; }
  fs::path Write(const std::string& name, const HandBook& book) {
    const fs::path file = machine_.Root() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << book.Zip();
    return file;
  }
  fs::path Saved(Workbook& wb) {
    const fs::path saved = machine_.Root() / ("saved-" + wb.Name());
    wb.SaveAs(saved);
    wb.Close(false);
    return saved;
  }
  // What openpyxl makes of a file: the lines a Python program prints with ws the first sheet.
  static std::string Openpyxl(const fs::path& file, const std::string& program) {
    return qortest::CommandOutput(std::string(xltest::kPython) +
                                  " -c 'import openpyxl, sys\nws = openpyxl.load_workbook(sys.argv[1]).active\n" + program +
                                  "' '" + file.string() + "' 2>&1");
  }
  // The sheet's pane and the selection of each pane, as openpyxl reads them.
  static std::string Panes(const fs::path& file) {
    return Openpyxl(file, "v = ws.sheet_view\np = v.pane\nprint(p.xSplit, p.ySplit, p.topLeftCell, p.activePane, p.state)\n"
                          "for s in v.selection: print(s.pane, s.activeCell, s.activeCellId, s.sqref)");
  }

  qortest::TempMachine machine_;
  Application app_;
};

// The sheet of a hand-made book with a view and what follows its cells.
HandBook BookWithSheet(const std::string& views, const std::string& afterCells = "") {
  HandBook book;
  book.sheet = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + views +
               R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>42</v></c></row></sheetData>)" +
               afterCells + "</worksheet>";
  return book;
}

// As the desktop spreadsheet program writes a split (no state) and LibreOffice one (state="split",
// every selection with its activeCellId), and a split of one direction alone (upper and lower
// panes, left and right ones): the split's places, the first cell of the lower right pane and each
// pane's selection come back as written, and the host's selection is the active pane's. A custom
// view keeps its own split.
TEST_F(XlsxViewsAndRulesTest, SplitPanesKeepTheirPlacesAndTheSelectionOfEachPane) {
  const struct {
    const char* dialect;
    std::string views;
    const char* activeSelection;
  } cases[] = {
      {"desktop",
       R"(<sheetViews><sheetView tabSelected="1" workbookViewId="0"><pane xSplit="1350" ySplit="600" topLeftCell="B2" activePane="bottomRight"/>)"
       R"(<selection pane="topRight" activeCell="B1" sqref="B1"/><selection pane="bottomLeft" activeCell="A2" sqref="A2"/>)"
       R"(<selection pane="bottomRight" activeCell="C4" sqref="C4:D6"/></sheetView></sheetViews>)",
       "$C$4:$D$6"},
      {"LibreOffice",
       R"(<sheetViews><sheetView showFormulas="false" showGridLines="true" tabSelected="true" topLeftCell="A1" zoomScale="100" workbookViewId="0">)"
       R"(<pane xSplit="2348" ySplit="1155" topLeftCell="E7" activePane="topLeft" state="split"/>)"
       R"(<selection pane="topLeft" activeCell="B2" activeCellId="0" sqref="B2"/><selection pane="topRight" activeCell="F1" activeCellId="0" sqref="F1"/>)"
       R"(<selection pane="bottomLeft" activeCell="A9" activeCellId="0" sqref="A9"/><selection pane="bottomRight" activeCell="E7" activeCellId="0" sqref="E7"/>)"
       R"(</sheetView></sheetViews>)",
       "$B$2"},
      {"upper and lower",
       R"(<sheetViews><sheetView workbookViewId="0"><pane ySplit="1800" topLeftCell="A9" activePane="bottomLeft"/>)"
       R"(<selection pane="bottomLeft" activeCell="A10" sqref="A10:B11"/></sheetView></sheetViews>)",
       "$A$10:$B$11"},
      {"left and right",
       R"(<sheetViews><sheetView workbookViewId="0"><pane xSplit="2400" topLeftCell="D1" activePane="topRight"/>)"
       R"(<selection pane="topRight" activeCell="E2" sqref="E2"/></sheetView></sheetViews>)",
       "$E$2"},
  };
  const std::string customView =
      R"(<customSheetViews><customSheetView guid="{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}" scale="90">)"
      R"(<pane xSplit="2000" ySplit="900" topLeftCell="C3" activePane="bottomRight"/><selection pane="bottomRight" activeCell="C3" sqref="C3"/>)"
      R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></customSheetView></customSheetViews>)";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialect);
    const fs::path file = Write(std::string(c.dialect) + ".xlsx", BookWithSheet(c.views, customView));
    Workbook& wb = app_.Workbooks().Open(file);
    EXPECT_EQ(app_.ActiveWindow().Selection().Address(), c.activeSelection);
    EXPECT_FALSE(app_.ActiveWindow().FreezePanes());
    const fs::path saved = Saved(wb);
    const std::string panes = Panes(file);
    ASSERT_NE(panes.find("split"), std::string::npos) << panes;
    EXPECT_EQ(Panes(saved), panes) << xltest::Part(saved, "xl/worksheets/sheet1.xml");
    EXPECT_NE(xltest::Part(saved, "xl/worksheets/sheet1.xml")
                  .find(R"(<pane xSplit="2000" ySplit="900" topLeftCell="C3" activePane="bottomRight"/>)"
                        R"(<selection pane="bottomRight" activeCell="C3" sqref="C3"/>)"),
              std::string::npos);
    Workbook& reopened = app_.Workbooks().Open(saved);
    EXPECT_EQ(app_.ActiveWindow().Selection().Address(), c.activeSelection);
    reopened.Close(false);
  }
}

// A sheet scrolled without panes (its view's topLeftCell) opens there, as the window's ScrollRow
// and ScrollColumn show it, and is saved there; one shown from A1 gets no topLeftCell.
TEST_F(XlsxViewsAndRulesTest, AScrolledSheetKeepsTheCellItShowsFirst) {
  Workbook& wb = app_.Workbooks().Open(Write(
      "scrolled.xlsx", BookWithSheet(R"(<sheetViews><sheetView tabSelected="1" topLeftCell="FON99998" workbookViewId="0">)"
                                     R"(<selection activeCell="FOO100000" sqref="FOO100000"/></sheetView></sheetViews>)")));
  EXPECT_EQ(app_.ActiveWindow().ScrollRow(), 99998);
  EXPECT_EQ(app_.ActiveWindow().ScrollColumn(), 4460);
  const fs::path saved = Saved(wb);
  EXPECT_EQ(Openpyxl(saved, "print(ws.sheet_view.topLeftCell, ws.sheet_view.selection[0].activeCell)"),
            "FON99998 FOO100000\n");
  const fs::path plain = Saved(app_.Workbooks().Open(Write("plain.xlsx", BookWithSheet(""))));
  EXPECT_EQ(xltest::Part(plain, "xl/worksheets/sheet1.xml").find("topLeftCell"), std::string::npos);
}

// A sheet set right to left is read so and saved so; a sheet left to right is saved without the flag.
TEST_F(XlsxViewsAndRulesTest, ASheetSetRightToLeftStaysSo) {
  Workbook& wb = app_.Workbooks().Open(Write(
      "rtl.xlsx", BookWithSheet(R"(<sheetViews><sheetView rightToLeft="1" workbookViewId="0"/></sheetViews>)")));
  EXPECT_TRUE(app_.ActiveWorksheet()->View().displayRightToLeft);
  EXPECT_EQ(Openpyxl(Saved(wb), "print(ws.sheet_view.rightToLeft)"), "True\n");
  const fs::path plain = Saved(app_.Workbooks().Open(Write("ltr.xlsx", BookWithSheet(""))));
  EXPECT_EQ(xltest::Part(plain, "xl/worksheets/sheet1.xml").find("rightToLeft"), std::string::npos);
}

// A cell selected in the host is the active pane's selection of the saved split, the other panes
// keeping theirs; panes frozen in the host take the place of the split.
TEST_F(XlsxViewsAndRulesTest, ASplitTakesTheHostsSelectionAndGivesWayToFrozenPanes) {
  const HandBook book = BookWithSheet(
      R"(<sheetViews><sheetView workbookViewId="0"><pane xSplit="1350" ySplit="600" topLeftCell="B2" activePane="bottomRight"/>)"
      R"(<selection pane="topRight" activeCell="B1" sqref="B1"/><selection pane="bottomLeft" activeCell="A2" sqref="A2"/>)"
      R"(<selection pane="bottomRight" activeCell="C4" sqref="C4"/></sheetView></sheetViews>)");
  Workbook& wb = app_.Workbooks().Open(Write("split.xlsx", book));
  wb.WorksheetAt(1).Range("E5:F6").Select();
  EXPECT_EQ(Panes(Saved(wb)),
            "1350.0 600.0 B2 bottomRight split\n"
            "topRight B1 None B1\nbottomLeft A2 None A2\nbottomRight E5 None E5:F6\n");

  Workbook& again = app_.Workbooks().Open(Write("frozen.xlsx", book));
  again.WorksheetAt(1).Range("C3").Select();
  app_.ActiveWindow().SetFreezePanes(true);
  const fs::path saved = Saved(again);
  EXPECT_EQ(Openpyxl(saved, "p = ws.sheet_view.pane\nprint(p.xSplit, p.ySplit, p.topLeftCell, p.state)"),
            "2.0 2.0 C3 frozen\n");
}

// Conditional formats come back in the order of their file, each element with its rules and the
// priorities as written (one number twice included), an expression with more formulas than it takes
// as it was, while the host applies them by priority. A rule added in the host comes last, numbered
// after every other, in the element of its cells.
TEST_F(XlsxViewsAndRulesTest, ConditionalFormatsKeepTheFilesOrderAndPriorities) {
  HandBook book = BookWithSheet(
      "",
      R"(<conditionalFormatting sqref="A1:A5"><cfRule type="expression" dxfId="0" priority="3"><formula>A1&gt;2</formula></cfRule>)"
      R"(<cfRule type="cellIs" dxfId="0" priority="1" operator="lessThan"><formula>0</formula></cfRule></conditionalFormatting>)"
      R"(<conditionalFormatting sqref="B1:B5"><cfRule type="colorScale" priority="2"><colorScale><cfvo type="min"/><cfvo type="max"/>)"
      R"(<color rgb="FFF8696B"/><color rgb="FF63BE7B"/></colorScale></cfRule></conditionalFormatting>)"
      R"(<conditionalFormatting sqref="C1"><cfRule type="expression" dxfId="0" priority="2"><formula>TRUE</formula></cfRule></conditionalFormatting>)"
      R"(<conditionalFormatting sqref="E1"><cfRule type="expression" dxfId="0" priority="6"><formula>$C$2=4</formula><formula/>)"
      R"(<formula>$C$100=4</formula></cfRule></conditionalFormatting>)");
  book.workbookRels.insert(book.workbookRels.find("</Relationships>"),
                           R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)");
  book.extra = {{"xl/styles.xml",
                 R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                 R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="1"><fill/></fills>)"
                 R"(<borders count="1"><border/></borders><cellXfs count="1"><xf/></cellXfs>)"
                 R"(<dxfs count="1"><dxf><fill><patternFill><bgColor rgb="FFFFC7CE"/></patternFill></fill></dxf></dxfs></styleSheet>)"}};
  Workbook& wb = app_.Workbooks().Open(Write("rules.xlsx", book));
  Worksheet& sheet = wb.WorksheetAt(1);
  EXPECT_EQ(sheet.Range("A1").FormatConditions().Item(1).Type(), xlCellValue);  // priority 1 applies first
  sheet.Range("A1:A5").FormatConditions().Add(xlExpression, 0, "=A1=1");
  sheet.Range("D1").FormatConditions().Add(xlCellValue, xlGreater, "=10");
  const fs::path saved = Saved(wb);
  EXPECT_EQ(Openpyxl(saved, "for cf in ws.conditional_formatting:\n for r in cf.rules: print(cf.sqref, r.type, r.priority, r.formula)"),
            "A1:A5 expression 3 ['A1>2']\nA1:A5 cellIs 1 ['0']\nA1:A5 expression 7 ['A1=1']\nB1:B5 colorScale 2 []\n"
            "C1 expression 2 ['TRUE']\nE1 expression 6 ['$C$2=4', 'None', '$C$100=4']\nD1 cellIs 8 ['10']\n")
      << xltest::Part(saved, "xl/worksheets/sheet1.xml");
  Worksheet& reopened = app_.Workbooks().Open(saved).WorksheetAt(1);
  EXPECT_EQ(reopened.Range("A1").FormatConditions().Count(), 3);
  EXPECT_EQ(reopened.Range("A1").FormatConditions().Item(1).Type(), xlCellValue);
  EXPECT_EQ(reopened.Range("A1").FormatConditions().Item(3).Formula1(), "=A1=1");
}

}  // namespace
}  // namespace xl

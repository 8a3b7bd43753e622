// A workbook of another program recalculated and saved: a calculation changes the values of its
// formula cells and nothing else of them (their formats stay as the file gave them), and a text
// result or text that changed is saved as it now is, not as the file had it.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbooks.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace xl {
namespace {

namespace fs = std::filesystem;

// xf 1 shows days (yyyy-mm-dd), xf 2 times of day, xf 3 two decimals with negatives red in
// parentheses.
const std::string kStyles =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/>)"
    R"x(<numFmt numFmtId="165" formatCode="0.00_);[Red]\(0.00\)"/></numFmts>)x"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
    R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders>)"
    R"(<cellXfs count="4"><xf numFmtId="0" fontId="0"/><xf numFmtId="164" fontId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="21" fontId="0" applyNumberFormat="1"/><xf numFmtId="165" fontId="0" applyNumberFormat="1"/>)"
    R"(</cellXfs></styleSheet>)";

class XlsxRecalculatedSaveTest : public ::testing::Test {
 protected:
  Workbook& Open(const std::string& sheetData) {
    xltest::HandBook book;
    book.sheet = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
                 sheetData + "</sheetData></worksheet>";
    xltest::AddStyles(book, kStyles);
    const fs::path file = machine_.Root() / "given.xlsx";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << book.Zip();
    return app_.Workbooks().Open(file);
  }
  // Saves the workbook under another name and opens what was saved.
  Worksheet& SavedAndOpened(Workbook& wb) {
    const fs::path saved = machine_.Root() / "saved.xlsx";
    wb.SaveAs(saved);
    wb.Close(false);
    return app_.Workbooks().Open(saved).WorksheetAt(1);
  }

  qortest::TempMachine machine_;
  Application app_;
};

// Formula cells reading days and times keep the format the file gave them through a full
// calculation and a save: two decimals stay two decimals, General stays General. A formula typed
// into a General cell still takes the day's format, as the program gives it when it is typed.
TEST_F(XlsxRecalculatedSaveTest, ACalculationKeepsEveryFormulaCellsFormat) {
  Workbook& wb = Open(
      R"(<row r="5"><c r="D5" s="1"><v>45352</v></c><c r="E5" s="3"><f>D5</f><v>45352</v></c><c r="F5"><f>D5</f><v>45352</v></c></row>)"
      R"(<row r="6"><c r="D6" s="2"><v>0.5</v></c><c r="E6" s="3"><f>D6</f><v>0.5</v></c></row>)");
  Worksheet& ws = wb.WorksheetAt(1);
  ws.Range("D5").SetValue(vb::Variant::Date(45353));
  app_.CalculateFull();
  EXPECT_EQ(ws.Range("E5").Value2(), vb::Variant(45353.0));
  app_.EnterText(ws.Range("G5"), "=D5");
  EXPECT_EQ(ws.Range("G5").NumberFormat(), "yyyy/m/d");
  Worksheet& back = SavedAndOpened(wb);
  for (const char* cell : {"E5", "E6"}) EXPECT_EQ(back.Range(cell).NumberFormat(), "0.00_);[Red]\\(0.00\\)") << cell;
  EXPECT_EQ(back.Range("F5").NumberFormat(), "General");
  EXPECT_EQ(back.Range("G5").NumberFormat(), "yyyy/m/d");
  EXPECT_EQ(back.Range("E5").Value2(), vb::Variant(45353.0));
}

// A text the file typed "str" with blanks at its end left unmarked is saved as the file had it only
// while the cell still shows it: a formula's result that a calculation changed, and a text written
// over by the model, are saved as they now are.
TEST_F(XlsxRecalculatedSaveTest, ATextThatChangedIsSavedAsItNowIs) {
  Workbook& wb = Open(
      R"(<row r="1"><c r="A1" t="inlineStr"><is><t>old</t></is></c><c r="B1" t="str"><f>A1&amp;""</f><v>old </v></c>)"
      R"(<c r="C1" t="str"><v>kept </v></c><c r="D1" t="str"><v>same </v></c></row>)");
  Worksheet& ws = wb.WorksheetAt(1);
  EXPECT_EQ(ws.Range("B1").Value(), vb::Variant("old"));
  ws.Range("A1").SetValue(vb::Variant("new"));
  ws.Store().SetValue(1, 3, vb::Variant("changed"));
  Worksheet& back = SavedAndOpened(wb);
  EXPECT_EQ(back.Range("B1").Value(), vb::Variant("new"));
  EXPECT_EQ(back.Range("C1").Value(), vb::Variant("changed"));
  // A text that did not change keeps its unmarked blank.
  EXPECT_NE(xltest::Part(machine_.Root() / "saved.xlsx", "xl/worksheets/sheet1.xml").find("same </"), std::string::npos);
}

}  // namespace
}  // namespace xl

// Workbook files at the edges of what their parts allow, as other programs write them: the date
// system marked "true", defined names at the writer library's length, shared-string indexes with
// trailing characters, rules over areas of one row, and the active sheet of a file that names none
// or names a hidden one. Each is opened, and where it matters saved and opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/vb/dates.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/validation.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/support/temp_machine.h"

namespace xl {
namespace {

namespace fs = std::filesystem;
using xltest::HandBook;

// Puts text into a part before the first place of mark.
void InsertBefore(std::string& part, const std::string& mark, const std::string& text) {
  part.insert(part.find(mark), text);
}

class XlsxFileEdgesTest : public ::testing::Test {
 protected:
  Workbook& Open(const std::string& name, const HandBook& book) {
    const fs::path file = machine_.Root() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << book.Zip();
    return app_.Workbooks().Open(file);
  }
  // The workbook saved under another name, closed, and what was saved opened.
  Workbook& SavedAndOpened(Workbook& wb) {
    const fs::path saved = machine_.Root() / ("saved-" + wb.Name());
    wb.SaveAs(saved);
    wb.Close(false);
    return app_.Workbooks().Open(saved);
  }
  static Worksheet& First(Workbook& wb) { return dynamic_cast<Worksheet&>(wb.SheetAt(1)); }

  qortest::TempMachine machine_;
  Application app_;
};

// The schema marks the 1904 date system with "1" or "true" (LibreOffice writes "true"): either way
// a stored date shows the day it is, before and after a save; "0" and "false" are the 1900 system.
TEST_F(XlsxFileEdgesTest, TheDateSystemIsReadFromEitherSpellingOfItsMark) {
  const struct {
    const char* mark;
    vb::Variant shown;
  } cases[] = {{"1", vb::DateSerial(2024, 3, 1)},
               {"true", vb::DateSerial(2024, 3, 1)},
               {"0", vb::DateSerial(2020, 2, 29)},
               {"false", vb::DateSerial(2020, 2, 29)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mark);
    HandBook book;
    InsertBefore(book.workbook, "<sheets>", R"(<workbookPr date1904=")" + std::string(c.mark) + R"("/>)");
    book.sheet = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
                 R"(<row r="1"><c r="A1" s="1"><v>43890</v></c></row></sheetData></worksheet>)";
    InsertBefore(book.workbookRels, "</Relationships>",
                 R"(<Relationship Id="rId3" Type=")" + std::string(xltest::kRelationshipTypes) +
                     R"(styles" Target="styles.xml"/>)");
    book.extra.push_back({"xl/styles.xml",
                          R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                          R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
                          R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills>)"
                          R"(<borders count="1"><border/></borders><cellXfs count="2"><xf numFmtId="0" fontId="0"/>)"
                          R"(<xf numFmtId="14" fontId="0" applyNumberFormat="1"/></cellXfs></styleSheet>)"});
    Workbook& wb = Open(std::string("dates-") + c.mark + ".xlsx", book);
    EXPECT_EQ(First(wb).Range("A1").Value(), c.shown);
    EXPECT_EQ(First(SavedAndOpened(wb)).Range("A1").Value(), c.shown);
  }
}

// Names and formulas up to the writer library's 127 bytes go through it, longer ones are written into
// the workbook part: at the bound and one byte beyond, each comes back whole, a sheet's own name
// counted with its sheet's name before it as the library takes it.
TEST_F(XlsxFileEdgesTest, DefinedNamesAtTheWriterLibrarysLengthComeBackWhole) {
  const auto padded = [](std::string text, std::size_t size, char pad) {
    text.resize(size, pad);
    return text;
  };
  const std::string sheetPrefix = "Sheet1!";
  const struct {
    std::string name, formula;
    bool local;
  } cases[] = {
      {padded("Name_", 127, 'a'), "Sheet1!$B$1", false},
      {padded("Name_", 128, 'b'), "Sheet1!$B$1", false},
      {padded("Name_", 129, 'c'), "Sheet1!$B$1", false},
      {padded("Local_", 127 - sheetPrefix.size(), 'd'), "Sheet1!$B$1", true},
      {padded("Local_", 128 - sheetPrefix.size(), 'e'), "Sheet1!$B$1", true},
      {"Formula127", padded("Sheet1!$B$1+", 127, '1'), false},
      {"Formula128", padded("Sheet1!$B$1+", 128, '2'), false},
      {"Formula129", padded("Sheet1!$B$1+", 129, '3'), false},
  };
  std::string names;
  for (const auto& c : cases)
    names += R"(<definedName name=")" + c.name + (c.local ? R"(" localSheetId="0">)" : R"(">)") + c.formula +
             "</definedName>";
  HandBook book;
  InsertBefore(book.workbook, "</workbook>", "<definedNames>" + names + "</definedNames>");
  Workbook& wb = SavedAndOpened(Open("names.xlsx", book));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.size());
    const auto found = std::find_if(wb.Names().begin(), wb.Names().end(),
                                    [&](const DefinedName& n) { return n.name == c.name; });
    ASSERT_NE(found, wb.Names().end()) << c.name;
    EXPECT_EQ(found->refersTo, "=" + c.formula);
    EXPECT_EQ(found->localSheet, c.local ? 1 : 0);
  }
  EXPECT_EQ(wb.Names().size(), std::size(cases));
}

// A shared-string index with characters after its digits is no index: the cell shows the file's
// text, never the string at the number it begins with, and saves that text.
TEST_F(XlsxFileEdgesTest, ASharedStringIndexWithTrailingCharactersIsTheFilesText) {
  HandBook book;
  book.strings = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
                 R"(<si><t>甲 text</t></si><si><t>乙 text</t></si></sst>)";
  book.sheet = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
               R"(<row r="1"><c r="A1" t="s"><v>1x</v></c><c r="B1" t="s"><v>1</v></c></row></sheetData></worksheet>)";
  Workbook& wb = Open("index.xlsx", book);
  EXPECT_EQ(First(wb).Range("A1").Value(), vb::Variant("1x"));
  EXPECT_EQ(First(wb).Range("B1").Value(), vb::Variant("乙 text"));
  Workbook& back = SavedAndOpened(wb);
  EXPECT_EQ(First(back).Range("A1").Value(), vb::Variant("1x"));
  EXPECT_EQ(First(back).Range("B1").Value(), vb::Variant("乙 text"));
}

// A validation and a conditional format over cells of one row (and, beside them, of one column) are
// saved over all their cells, not over their first cell alone.
TEST_F(XlsxFileEdgesTest, RulesOverAreasOfOneRowAreSavedOverTheWholeArea) {
  Workbook& wb = Open("rules.xlsx", HandBook());
  Worksheet& sheet = First(wb);
  sheet.Range("B2:D2").Validation().Add(xlValidateList, xlValidAlertStop, xlBetween, "甲,乙");
  sheet.Range("F2:F4").Validation().Add(xlValidateList, xlValidAlertStop, xlBetween, "甲,乙");
  sheet.Range("A1:C1").FormatConditions().Add(xlExpression, 0, "=A1>1").Interior().SetColor(255);
  sheet.Range("H1:H3").FormatConditions().Add(xlExpression, 0, "=H1>1").Interior().SetColor(255);
  Worksheet& back = First(SavedAndOpened(wb));
  for (const char* cell : {"B2", "C2", "D2", "F2", "F4"})
    EXPECT_NE(RuleAt(back, back.Range(cell).Row(), back.Range(cell).Column()), nullptr) << cell;
  EXPECT_EQ(RuleAt(back, 2, 5), nullptr);
  EXPECT_EQ(back.Range("C1").FormatConditions().Count(), 1);
  EXPECT_EQ(back.Range("C1").FormatConditions()(1).AppliesTo(), "$A$1:$C$1");
  EXPECT_EQ(back.Range("H3").FormatConditions()(1).AppliesTo(), "$H$1:$H$3");
}

// A file whose view names no active sheet, a hidden one or one it does not have opens on its first
// visible sheet.
TEST_F(XlsxFileEdgesTest, TheActiveSheetIsTheFirstVisibleOneWhenTheFileNamesNoneOrAHiddenOne) {
  for (const std::string view : {"", R"(<bookViews><workbookView activeTab="0"/></bookViews>)",
                                  R"(<bookViews><workbookView activeTab="7"/></bookViews>)"}) {
    SCOPED_TRACE(view);
    HandBook book;
    InsertBefore(book.workbook, "/>", R"( state="hidden")");  // Sheet1
    InsertBefore(book.workbook, "<sheets>", view);
    InsertBefore(book.workbook, "</sheets>",
                 R"(<sheet name="Second" sheetId="2" r:id="rId3"/><sheet name="Third" sheetId="3" r:id="rId4"/>)");
    for (const char* n : {"3", "4"}) {
      InsertBefore(book.workbookRels, "</Relationships>",
                   std::string(R"(<Relationship Id="rId)") + n + R"(" Type=")" + xltest::kRelationshipTypes +
                       R"(worksheet" Target="worksheets/sheet)" + n + R"(.xml"/>)");
      InsertBefore(book.types, "</Types>",
                   std::string(R"(<Override PartName="/xl/worksheets/sheet)") + n +
                       R"(.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)");
      book.extra.push_back({std::string("xl/worksheets/sheet") + n + ".xml", book.sheet});
    }
    Workbook& wb = Open("views.xlsx", book);
    EXPECT_EQ(wb.ActiveSheet()->Name(), "Second");
    wb.Close(false);
  }
}

}  // namespace
}  // namespace xl

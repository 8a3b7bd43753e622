// What other programs write that the host keeps through an open and a save: long defined names
// and names' comments, print areas of many ranges, dialog and macro sheets (one relationship each,
// however often saved), conditional formats in their shapes, a hidden
// first sheet, every differential format in its place, and a styles part under a prefix.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbooks.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_machine.h"

namespace xl {
namespace {

namespace fs = std::filesystem;
using xltest::HandBook;

// Each test builds a small package by hand in a HandBook, writes it to a temporary directory,
// opens it through the host and saves it under a second name. What came back is then judged in up
// to three ways: by opening the saved file in the host again, by reading one of its raw parts, and
// by asking openpyxl, a reader that shares no code with the host. GoogleTest makes a new fixture
// for each test, so directory and application are never shared between tests.
class XlsxKeptTest : public ::testing::Test {
 protected:
  // Writes the bytes as a file under the temporary root and opens it in the host. The stream is a
  // temporary that is destroyed at the end of its statement, so the file is flushed and closed
  // before the host reads it. Binary mode keeps the zip bytes as they are, and trunc lets a test
  // write the same name twice.
  Workbook& Open(const std::string& name, const std::string& bytes) {
    const fs::path file = machine_.Root() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return app_.Workbooks().Open(file);
  }
  // Saves the workbook under another name, closes it and gives the saved file.
  fs::path Saved(Workbook& wb) {
    // The name is taken before SaveAs gives the workbook its new one. The prefix keeps the source
    // file from being overwritten, and a workbook opened from a saved file gets the prefix once
    // more when it goes through here again.
    const fs::path saved = machine_.Root() / ("saved-" + wb.Name());
    wb.SaveAs(saved);
    // Closes without saving again, since SaveAs has just written the file. The caller's reference
    // must not be used after this; tests that go on open the returned path as a new workbook.
    wb.Close(false);
    return saved;
  }
  // What openpyxl makes of a file: the lines a Python program prints with wb the workbook.
  static std::string Openpyxl(const fs::path& file, const std::string& program) {
    // The program stands between single quotes on a shell command line, so it must hold no single
    // quote itself; the tests' Python strings use double quotes for that reason. The newlines are
    // real ones inside the quoted argument and separate Python statements. Errors are sent to the
    // same output, so a traceback ends up in the compared text and is shown when a check fails.
    return qortest::CommandOutput(std::string(xltest::kPython) + " -c 'import openpyxl, sys\nwb = openpyxl.load_workbook(sys.argv[1])\n" +
                                  program + "' '" + file.string() + "' 2>&1");
  }
  // Counts matches that do not overlap, because the search goes on behind the whole match. The
  // text looked for must not be empty: the position would then never move on.
  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
  }

  // Members are destroyed in reverse order, so the application goes first and the temporary
  // machine holding its files goes last. Keep this order when adding members.
  qortest::TempMachine machine_;
  Application app_;
};

// The three values are pasted into the XML without escaping, so they must already be fit for an
// attribute. A target is relative to the folder of the part that owns the relationship:
// "styles.xml" from the workbook means xl/styles.xml.
std::string Relationship(const std::string& id, const std::string& type, const std::string& target) {
  return R"(<Relationship Id=")" + id + R"(" Type=")" + type + R"(" Target=")" + target + R"("/>)";
}
// Puts the entry right before the closing tag, behind those already there. The text must contain
// that tag, since insert throws out_of_range when find comes back with npos.
void AddRelationship(std::string& rels, const std::string& id, const std::string& type, const std::string& target) {
  rels.insert(rels.find("</Relationships>"), Relationship(id, type, target));
}
// Wraps entries into a whole relationships part, for a part that gets one of its own, such as the
// sheet with a table below.
std::string Relationships(const std::string& inside) {
  return R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" + inside +
         "</Relationships>";
}
// An Override names its part from the package root with a leading slash. The slash is added here,
// so callers pass the path as it is in the zip, for example "xl/tables/table1.xml".
void AddOverride(std::string& types, const std::string& part, const std::string& type) {
  types.insert(types.find("</Types>"), R"(<Override PartName="/)" + part + R"(" ContentType=")" + type + R"("/>)");
}

// Defined names longer than the writer library takes (127 characters; a file allows 255), and every
// name's comment, are written as the file had them.
TEST_F(XlsxKeptTest, LongDefinedNamesAndCommentsAreKept) {
  // 6 + 200 = 206 characters here and 6 + 140 = 146 in the next name: both are over the writer
  // library's 127 and within the 255 a file allows. The 206 turns up again in the openpyxl line
  // expected below.
  const std::string longName = "Total_" + std::string(200, 'x');
  const std::string localName = "Local_" + std::string(140, 'y');
  HandBook book;
  // A replace of length 0 is an insertion, here just before the closing tag. The four names cover
  // a long one with a comment, a short one with a comment, a long one that is local to a sheet and
  // hidden, and one that refers to an expression instead of a cell.
  book.workbook.replace(book.workbook.find("</workbook>"), 0,
                        "<definedNames><definedName name=\"" + longName + "\" comment=\"合计 of the year\">Sheet1!$B$1</definedName>"
                        "<definedName name=\"Short\" comment=\"短 note\">Sheet1!$A$1</definedName>"
                        "<definedName name=\"" + localName + "\" localSheetId=\"0\" hidden=\"1\">Sheet1!$A$1:$B$1</definedName>"
                        "<definedName name=\"Plain\">Sheet1!$B$1*2</definedName></definedNames>");
  // C1 uses the long name in a formula, so the name has to survive where it is used as well as
  // where it is defined. The cached 84 is the value expected again after the save.
  book.sheet.replace(book.sheet.find("</row>"), 0, "<c r=\"C1\"><f>" + longName + "*2</f><v>84</v></c>");
  Workbook& wb = Open("names.xlsx", book.Zip());
  // The hidden name and the sheet's local name are counted with the others.
  ASSERT_EQ(wb.Names().size(), 4u);
  const fs::path saved = Saved(wb);

  Workbook& again = app_.Workbooks().Open(saved);
  // Keyed by name so that the checks do not depend on the order in which names come back. A name
  // that was lost would be made empty by the [] below and fail its check.
  std::map<std::string, DefinedName> names;
  for (const DefinedName& n : again.Names()) names[n.name] = n;
  ASSERT_EQ(names.size(), 4u);
  // The host gives the reference with a leading "=", which the file's text does not have.
  EXPECT_EQ(names[longName].refersTo, "=Sheet1!$B$1");
  EXPECT_EQ(names[longName].comment, "合计 of the year");
  EXPECT_EQ(names["Short"].comment, "短 note");
  // localSheetId counts sheets from 0 and localSheet from 1, so the file's 0 is read as 1.
  EXPECT_EQ(names[localName].localSheet, 1);
  EXPECT_FALSE(names[localName].visible);
  EXPECT_EQ(names["Plain"].refersTo, "=Sheet1!$B$1*2");
  EXPECT_EQ(dynamic_cast<Worksheet&>(again.SheetAt(1)).Range("C1").Value(), vb::Variant(84.0));

  ASSERT_TRUE(xltest::HaveOpenpyxl());
  // Prints the length of each name in place of the name, which keeps the expected lines short.
  // Each line is searched for by itself, so the order of the names does not matter.
  const std::string seen = Openpyxl(saved, "for n in wb.defined_names.definedName: print(len(n.name), n.comment, n.attr_text)");
  EXPECT_NE(seen.find("206 合计 of the year Sheet1!$B$1\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("5 短 note Sheet1!$A$1\n"), std::string::npos) << seen;
}

// A print area of many ranges, longer than the writer library takes, is saved as the file had it.
TEST_F(XlsxKeptTest, APrintAreaOfManyRangesIsKept) {
  // Builds twelve separate ranges, from $A$10:$H$15 for i = 1 to $A$120:$H$125 for i = 12. They do
  // not touch, so none can be merged with its neighbour. Only the first goes in without a comma
  // before it.
  std::string areas;
  for (int i = 1; i <= 12; ++i)
    areas += std::string(areas.empty() ? "" : ",") + "'Sheet1'!$A$" + std::to_string(i * 10) + ":$H$" + std::to_string(i * 10 + 5);
  // Nine ranges of 20 characters, three of 22 and eleven commas make 257. The check keeps the test
  // to its purpose: should the list be shortened to 127 or less, it would no longer pass the
  // library's limit.
  ASSERT_GT(areas.size(), 127u);
  HandBook book;
  book.workbook.replace(book.workbook.find("</workbook>"), 0,
                        "<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">" + areas +
                            "</definedName></definedNames>");
  Workbook& wb = Open("areas.xlsx", book.Zip());
  ASSERT_EQ(dynamic_cast<Worksheet&>(wb.SheetAt(1)).PageSetup().PrintAreas().size(), 12u);
  const fs::path saved = Saved(wb);
  Workbook& again = app_.Workbooks().Open(saved);
  // Beyond the count, the last range is looked at closely, because a list that was cut short would
  // lose its end first. It begins at row 12 * 10 = 120 and ends in column H, the eighth.
  const auto& read = dynamic_cast<Worksheet&>(again.SheetAt(1)).PageSetup().PrintAreas();
  ASSERT_EQ(read.size(), 12u);
  EXPECT_EQ(read.back().row1, 120);
  EXPECT_EQ(read.back().col2, 8);
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  const std::string seen = Openpyxl(saved, "print(wb[\"Sheet1\"].print_area)");
  // Counts the ends of the ranges instead of comparing the whole text, so it does not matter how
  // openpyxl quotes the sheet name or separates the ranges.
  EXPECT_EQ(Count(seen, ":$H$"), 12u) << seen;
}

// Dialog sheets and macro sheets are carried as chart sheets are: each part with its relationship
// type and content type, in its place among the sheets.
TEST_F(XlsxKeptTest, DialogAndMacroSheetsAreCarriedInTheirPlaces) {
  HandBook book;
  // The dialog sheet's type belongs to the same family as the worksheet's and shares its prefix.
  // The macro sheet's type is Microsoft's own and is therefore written out in full.
  const std::string dialogType = std::string(xltest::kRelationshipTypes) + "dialogsheet";
  const std::string macroType = "http://schemas.microsoft.com/office/2006/relationships/xlMacrosheet";
  // The order of the sheet elements gives the places, not sheetId: Dialog1 comes first although
  // its id is 2. Each r:id must match one of the relationships in the workbook's part, where rId7
  // and rId8 are added next.
  book.workbook =
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<sheets><sheet name="Dialog1" sheetId="2" r:id="rId7"/><sheet name="Sheet1" sheetId="1" r:id="rId1"/>)"
      R"(<sheet name="Macro1" sheetId="3" state="hidden" r:id="rId8"/></sheets></workbook>)";
  AddRelationship(book.workbookRels, "rId7", dialogType, "dialogsheets/sheet1.xml");
  AddRelationship(book.workbookRels, "rId8", macroType, "macrosheets/sheet1.xml");
  AddOverride(book.types, "xl/dialogsheets/sheet1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.dialogsheet+xml");
  AddOverride(book.types, "xl/macrosheets/sheet1.xml", "application/vnd.ms-excel.macrosheet+xml");
  // Both sheet parts are kept in variables so that the saved parts can be compared with them
  // character for character.
  const std::string dialog =
      R"(<dialogsheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetViews><sheetView workbookViewId="0"/></sheetViews></dialogsheet>)";
  // The root element is in Microsoft's namespace under the xm prefix, while its children are in
  // the default spreadsheet namespace. A reader that goes by the plain name of the root would not
  // know this part.
  const std::string macro =
      R"(<xm:macrosheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main">)"
      R"(<sheetData><row r="1"><c r="A1" t="str"><f>RETURN()</f><v></v></c></row></sheetData></xm:macrosheet>)";
  // These paths start at the package root, whereas the relationship targets above start at xl/,
  // the folder of the workbook part.
  book.extra = {{"xl/dialogsheets/sheet1.xml", dialog}, {"xl/macrosheets/sheet1.xml", macro}};
  Workbook& wb = Open("dialogs.xlsx", book.Zip());
  // Dialog and macro sheets count as sheets and take up an index, so Sheet1 is number 2 here and
  // not number 1.
  ASSERT_EQ(wb.SheetCount(), 3);
  EXPECT_EQ(wb.SheetAt(1).Name(), "Dialog1");
  EXPECT_EQ(wb.SheetAt(2).Name(), "Sheet1");
  EXPECT_EQ(wb.SheetAt(3).Visible(), xlSheetHidden);
  const fs::path saved = Saved(wb);

  const std::string workbook = xltest::Part(saved, "xl/workbook.xml");
  const std::size_t dialogAt = workbook.find("name=\"Dialog1\""), sheetAt = workbook.find("name=\"Sheet1\""),
                    macroAt = workbook.find("name=\"Macro1\"");
  // Only the last position needs this assertion. A missing Dialog1 or Sheet1 gives npos, the
  // largest size_t, and then fails one of the two comparisons that follow.
  ASSERT_NE(macroAt, std::string::npos) << workbook;
  EXPECT_LT(dialogAt, sheetAt);
  EXPECT_LT(sheetAt, macroAt);
  const std::string rels = xltest::Part(saved, "xl/_rels/workbook.xml.rels");
  EXPECT_NE(rels.find(dialogType), std::string::npos) << rels;
  EXPECT_NE(rels.find(macroType), std::string::npos) << rels;
  // Equality of the whole text means the part is passed through as it was, neither parsed and
  // written anew nor given another declaration or layout.
  EXPECT_EQ(xltest::Part(saved, "xl/dialogsheets/sheet1.xml"), dialog);
  EXPECT_EQ(xltest::Part(saved, "xl/macrosheets/sheet1.xml"), macro);
  EXPECT_NE(xltest::Part(saved, "[Content_Types].xml").find("application/vnd.ms-excel.macrosheet+xml"), std::string::npos);

  Workbook& again = app_.Workbooks().Open(saved);
  ASSERT_EQ(again.SheetCount(), 3);
  EXPECT_EQ(again.SheetAt(3).Name(), "Macro1");
  EXPECT_EQ(again.SheetAt(3).Visible(), xlSheetHidden);
  // Saved again and again, each sheet keeps one relationship.
  const fs::path savedTwice = Saved(again);
  const std::string relsTwice = xltest::Part(Saved(app_.Workbooks().Open(savedTwice)), "xl/_rels/workbook.xml.rels");
  EXPECT_EQ(Count(relsTwice, "macrosheets/sheet1.xml"), 1u) << relsTwice;
  EXPECT_EQ(Count(relsTwice, "dialogsheets/sheet1.xml"), 1u) << relsTwice;
}

// Conditional formats in the shapes other programs write them come back: an icon set over a whole
// column, a cell-value rule over whole-row areas, and a rule under a namespace prefix.
TEST_F(XlsxKeptTest, ConditionalFormatsOtherProgramsWriteAreKept) {
  HandBook book;
  // The third block binds the prefix x to the same namespace as the default one, so it means the
  // same as an unprefixed block and must be matched by namespace. XFD and 1048576 are the last
  // column and last row of a sheet, which makes the second block's areas whole rows.
  book.sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>42</v></c></row></sheetData>)"
      R"(<conditionalFormatting sqref="C:C"><cfRule type="iconSet" priority="1"><iconSet iconSet="3Arrows">)"
      R"(<cfvo type="percent" val="0"/><cfvo type="percent" val="33"/><cfvo type="percent" val="67"/></iconSet></cfRule>)"
      R"(</conditionalFormatting>)"
      R"(<conditionalFormatting sqref="A2:XFD4 A6:XFD1048576"><cfRule type="cellIs" dxfId="0" priority="2" operator="greaterThan">)"
      R"(<formula>5</formula></cfRule></conditionalFormatting>)"
      R"(<x:conditionalFormatting xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" sqref="B1"><x:cfRule type="expression" dxfId="0" priority="3"><x:formula>$B$1&gt;4</x:formula>)"
      R"(</x:cfRule></x:conditionalFormatting></worksheet>)";
  // Two of the rules name dxfId 0, so the workbook needs a styles part for that index to point to.
  book.workbookRels.insert(book.workbookRels.find("</Relationships>"),
                           Relationship("rId3", std::string(xltest::kRelationshipTypes) + "styles", "styles.xml"));
  // The least that serves the test: one font, fill, border and cell format, and the single
  // differential format at index 0.
  book.extra = {{"xl/styles.xml",
                 R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                 R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="1"><fill/></fills>)"
                 R"(<borders count="1"><border/></borders><cellXfs count="1"><xf/></cellXfs>)"
                 R"(<dxfs count="1"><dxf><fill><patternFill><bgColor rgb="FFFFC7CE"/></patternFill></fill></dxf></dxfs></styleSheet>)"}};
  Workbook& wb = Open("conditions.xlsx", book.Zip());
  // All three rules must be there right after opening. A rule lost in reading is thus told apart
  // from one lost in writing.
  EXPECT_EQ(dynamic_cast<Worksheet&>(wb.SheetAt(1)).FormatConditionRules().size(), 3u);
  const fs::path saved = Saved(wb);

  ASSERT_TRUE(xltest::HaveOpenpyxl());
  // Prints one line for each rule with the same six fields. The icon fields are guarded, because a
  // rule without an icon set has None there and reading its members would end the program.
  const std::string seen = Openpyxl(
      saved, "for cf in wb.active.conditional_formatting:\n for r in cf.rules: print(cf.sqref, r.type, r.operator, r.formula, "
             "r.iconSet.iconSet if r.iconSet else None, [v.val for v in r.iconSet.cfvo] if r.iconSet else None)");
  // The column C:C is expected with its rows spelled out, C1:C1048576, and the thresholds as the
  // numbers 0, 33 and 67. The sheet's XML is added to the message because the printed lines alone
  // would not show how the rule was written.
  EXPECT_NE(seen.find("C1:C1048576 iconSet None [] 3Arrows [0.0, 33.0, 67.0]\n"), std::string::npos)
      << seen << xltest::Part(saved, "xl/worksheets/sheet1.xml");
  EXPECT_NE(seen.find("A2:XFD4 A6:XFD1048576 cellIs greaterThan ['5'] None None\n"), std::string::npos) << seen;
  // The formula's &gt; in the XML is read back as a plain ">", so it has been neither escaped
  // twice nor left escaped.
  EXPECT_NE(seen.find("B1 expression None ['$B$1>4'] None None\n"), std::string::npos) << seen;
}

// A hidden first sheet of a workbook whose view names no active sheet stays hidden; the first
// visible sheet is the active one, in the host and in the saved file.
TEST_F(XlsxKeptTest, AHiddenFirstSheetStaysHidden) {
  HandBook book;
  // The view has firstSheet but no activeTab, whose default is 0, and that is the hidden sheet.
  // Following the default blindly would make a hidden sheet active, so the host has to pick Sheet1
  // instead.
  book.workbook =
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<bookViews><workbookView firstSheet="1"/></bookViews>)"
      R"(<sheets><sheet name="Hidden" sheetId="2" state="hidden" r:id="rId4"/><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
  // A second worksheet needs three things to be found: this relationship, the content type on the
  // next line and the part itself in extra.
  AddRelationship(book.workbookRels, "rId4", std::string(xltest::kRelationshipTypes) + "worksheet", "worksheets/sheet2.xml");
  AddOverride(book.types, "xl/worksheets/sheet2.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
  book.extra = {{"xl/worksheets/sheet2.xml",
                 R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
                 R"(<row r="1"><c r="A1"><v>7</v></c></row></sheetData></worksheet>)"}};
  Workbook& wb = Open("hidden-first.xlsx", book.Zip());
  EXPECT_EQ(wb.SheetAt(1).Visible(), xlSheetHidden);
  // Asserted and not just expected, since the next line goes through the pointer.
  ASSERT_NE(wb.ActiveSheet(), nullptr);
  EXPECT_EQ(wb.ActiveSheet()->Name(), "Sheet1");
  const fs::path saved = Saved(wb);

  Workbook& again = app_.Workbooks().Open(saved);
  EXPECT_EQ(again.SheetAt(1).Visible(), xlSheetHidden);
  EXPECT_EQ(again.ActiveSheet()->Name(), "Sheet1");
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  // The whole output is compared, with the newline that print adds. It covers both the kept state
  // of the first sheet and the active tab as written to the file.
  EXPECT_EQ(Openpyxl(saved, "print([ws.sheet_state for ws in wb.worksheets], wb.active.title)"), "['hidden', 'visible'] Sheet1\n");
}

// Every differential format of the styles part stays in its place: the table that names formats
// past those the conditional formats use still finds its own.
TEST_F(XlsxKeptTest, EveryDifferentialFormatStaysInItsPlace) {
  HandBook book;
  // Kept apart because its format code holds escaped quotes. It is joined in as the third entry of
  // the list, index 2, the one the table's Price column names.
  const std::string currency = R"(<dxf><numFmt numFmtId="164" formatCode="&quot;¥&quot;#,##0.00"/></dxf>)";
  book.workbookRels.insert(book.workbookRels.find("</Relationships>"),
                           Relationship("rId3", std::string(xltest::kRelationshipTypes) + "styles", "styles.xml"));
  // The conditional format uses only dxfId 0. The sheet's rId1 is looked up in the sheet's own
  // relationships part, so it does not clash with the workbook's rId1.
  book.sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>42</v></c></row>)"
      R"(<row r="3"><c r="A3" t="inlineStr"><is><t>Item</t></is></c><c r="B3" t="inlineStr"><is><t>Price</t></is></c></row>)"
      R"(<row r="4"><c r="A4" t="inlineStr"><is><t>pen</t></is></c><c r="B4"><v>3.5</v></c></row></sheetData>)"
      R"(<conditionalFormatting sqref="B1"><cfRule type="cellIs" dxfId="0" priority="1" operator="greaterThan"><formula>5</formula></cfRule></conditionalFormatting>)"
      R"(<tableParts count="1"><tablePart r:id="rId1"/></tableParts></worksheet>)";
  AddOverride(book.types, "xl/tables/table1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml");
  // The table names index 1 for its header row and index 2 for the data of Price, and no
  // conditional format uses either. Were only the formats in use by rules written, the list would
  // have one entry and both table references would point past its end. The table's target climbs
  // with "../" because it starts from xl/worksheets.
  book.extra = {
      {"xl/styles.xml",
       R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
       R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="1"><fill/></fills>)"
       R"(<borders count="1"><border/></borders><cellXfs count="1"><xf/></cellXfs><dxfs count="3">)"
       R"(<dxf><fill><patternFill><bgColor rgb="FFFFC7CE"/></patternFill></fill></dxf><dxf><font><b/></font></dxf>)" +
           currency + "</dxfs></styleSheet>"},
      {"xl/worksheets/_rels/sheet1.xml.rels",
       Relationships(Relationship("rId1", std::string(xltest::kRelationshipTypes) + "table", "../tables/table1.xml"))},
      {"xl/tables/table1.xml",
       R"(<table xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" id="1" name="Prices" displayName="Prices" ref="A3:B4" headerRowDxfId="1">)"
       R"(<autoFilter ref="A3:B4"/><tableColumns count="2"><tableColumn id="1" name="Item"/>)"
       R"(<tableColumn id="2" name="Price" dataDxfId="2"/></tableColumns><tableStyleInfo name="TableStyleMedium2" showRowStripes="1"/></table>)"}};
  Workbook& wb = Open("dxfs.xlsx", book.Zip());
  const fs::path saved = Saved(wb);
  const std::string styles = xltest::Part(saved, "xl/styles.xml");
  EXPECT_NE(styles.find("<dxfs count=\"3\">"), std::string::npos) << styles;
  // The searches below start here, so a <b/> or a colour from the cell fonts and fills earlier in
  // the part cannot be taken for one in the list. The expected order is the fill, the bold font,
  // then the number format: indexes 0, 1 and 2.
  const std::size_t at = styles.find("<dxfs");
  EXPECT_LT(styles.find("FFFFC7CE", at), styles.find("<b/>", at)) << styles;
  EXPECT_LT(styles.find("<b/>", at), styles.find("formatCode=\"&quot;¥&quot;#,##0.00\"", at)) << styles;
  const std::string table = xltest::Part(saved, "xl/tables/table1.xml");
  // The table's indexes must be unchanged too, as they fit only a list that has kept its order.
  EXPECT_NE(table.find("headerRowDxfId=\"1\""), std::string::npos) << table;
  EXPECT_NE(table.find("dataDxfId=\"2\""), std::string::npos) << table;
  // A second save of what was saved keeps the same list.
  Workbook& again = app_.Workbooks().Open(saved);
  const fs::path twice = Saved(again);
  // The closing bracket in the searched text matters: "<dxf>" matches the entries and not the
  // enclosing "<dxfs count=".
  EXPECT_EQ(Count(xltest::Part(twice, "xl/styles.xml"), "<dxf>"), 3u);
}

// A styles part written under a prefix reads as the same part without one, and its fonts, named
// styles and number formats come back after a save.
TEST_F(XlsxKeptTest, AStylesPartUnderAPrefixKeepsItsFonts) {
  HandBook book;
  book.workbookRels.insert(book.workbookRels.find("</Relationships>"),
                           Relationship("rId3", std::string(xltest::kRelationshipTypes) + "styles", "styles.xml"));
  // The 9 characters replaced are exactly <c r="A1", so the rest of the cell stays and only a
  // style index is added. Index 1 is the cell format with the second font, and index 2 has the
  // same font with the number format 0.000.
  book.sheet.replace(book.sheet.find("<c r=\"A1\""), 9, "<c r=\"A1\" s=\"1\"");
  book.sheet.replace(book.sheet.find("<c r=\"B1\""), 9, "<c r=\"B1\" s=\"2\"");
  // Every element bears the prefix, so a reader that looks for plain names like "font" would find
  // nothing and fall back on defaults. The second font differs from the first in face, size, slant
  // and colour, which makes such a fallback show.
  book.extra = {{"xl/styles.xml",
                 R"(<?xml version="1.0" encoding="utf-8"?><x:styleSheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                 R"(<x:numFmts count="1"><x:numFmt numFmtId="164" formatCode="0.000"/></x:numFmts>)"
                 R"(<x:fonts count="2"><x:font><x:sz val="11"/><x:name val="Calibri"/></x:font>)"
                 R"(<x:font><x:i/><x:sz val="14"/><x:color rgb="FFFF0000"/><x:name val="宋体"/></x:font></x:fonts>)"
                 R"(<x:fills count="2"><x:fill><x:patternFill patternType="none"/></x:fill><x:fill><x:patternFill patternType="gray125"/></x:fill></x:fills>)"
                 R"(<x:borders count="1"><x:border><x:left/><x:right/><x:top/><x:bottom/><x:diagonal/></x:border></x:borders>)"
                 R"(<x:cellStyleXfs count="1"><x:xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></x:cellStyleXfs>)"
                 R"(<x:cellXfs count="3"><x:xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
                 R"(<x:xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>)"
                 R"(<x:xf numFmtId="164" fontId="1" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1"/></x:cellXfs>)"
                 R"(<x:cellStyles count="1"><x:cellStyle name="Normal" xfId="0" builtinId="0"/></x:cellStyles>)"
                 R"(<x:dxfs count="0"/><x:tableStyles count="0"/></x:styleSheet>)"}};
  Workbook& wb = Open("prefixed-styles.xlsx", book.Zip());
  // The same checks run on the opened workbook and on the one read back from the save; the trace
  // tells which of the two failed.
  auto check = [](Workbook& w, const char* when) {
    SCOPED_TRACE(when);
    Worksheet& ws = dynamic_cast<Worksheet&>(w.SheetAt(1));
    EXPECT_EQ(ws.Range("A1").Font().Name(), vb::Variant("宋体"));
    EXPECT_EQ(ws.Range("A1").Font().Size(), vb::Variant(14.0));
    EXPECT_TRUE(ws.Range("A1").Font().Italic());
    EXPECT_EQ(ws.Range("B1").NumberFormat(), vb::Variant("0.000"));
  };
  check(wb, "opened");
  const fs::path saved = Saved(wb);
  check(app_.Workbooks().Open(saved), "saved");
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  EXPECT_EQ(Openpyxl(saved, "c = wb.active[\"A1\"]\nprint(c.font.name, c.font.sz, c.font.i, wb.active[\"B1\"].number_format)"),
            "宋体 14.0 True 0.000\n");
}

// Formats as the file wrote them: theme colours with their tints, the system's window colour as a
// solid fill (white, not the grey of its background), an explicit black, a font without a face, the
// empty number format, a frozen pane scrolled on and rule priorities that leave gaps all come back
// as they were; a cell whose font the host changed is written as the host has it.
TEST_F(XlsxKeptTest, FormatsAreWrittenAsTheFileWroteThem) {
  HandBook book;
  // The pane freezes one column and two rows but is scrolled so that C10 is its first cell. The
  // rule priorities are 3 and 7, which a renumbering would turn into 1 and 2. G1 shares cell
  // format 1 with A1, so that a change to G1 can be checked for leaving A1 alone.
  book.sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<sheetViews><sheetView workbookViewId="0"><pane xSplit="1" ySplit="2" topLeftCell="C10" activePane="bottomRight" state="frozen"/>)"
      R"(</sheetView></sheetViews><sheetData><row r="1">)"
      R"(<c r="A1" s="1"><v>1</v></c><c r="B1" s="2"><v>2</v></c><c r="C1" s="3"><v>3</v></c><c r="D1" s="4"><v>4</v></c>)"
      R"(<c r="E1" s="5"><v>5</v></c><c r="F1" s="6"><v>6</v></c><c r="G1" s="1"><v>7</v></c></row></sheetData>)"
      R"(<conditionalFormatting sqref="A1"><cfRule type="cellIs" dxfId="0" priority="3" operator="greaterThan"><formula>0</formula></cfRule></conditionalFormatting>)"
      R"(<conditionalFormatting sqref="B1"><cfRule type="expression" dxfId="0" priority="7"><formula>B1&gt;0</formula></cfRule></conditionalFormatting>)"
      R"(</worksheet>)";
  AddRelationship(book.workbookRels, "rId3", std::string(xltest::kRelationshipTypes) + "styles", "styles.xml");
  // Cell formats 1 to 3 each try one font: tinted theme colour, explicit black, and a size without
  // a face. Formats 4 and 5 try the two solid fills, and 6 the empty number format. Font 0, with
  // theme colour 1, is both the default and the font under the last three.
  book.extra = {{"xl/styles.xml",
                 R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                 R"(<numFmts count="1"><numFmt numFmtId="166" formatCode=""/></numFmts><fonts count="4">)"
                 R"(<font><sz val="11"/><color theme="1"/><name val="Arial"/></font>)"
                 R"(<font><b/><sz val="11"/><color theme="3" tint="-0.249977111117893"/><name val="Arial"/></font>)"
                 R"(<font><sz val="11"/><color rgb="FF000000"/><name val="Arial"/></font><font><sz val="12"/></font></fonts>)"
                 R"(<fills count="4"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
                 R"(<fill><patternFill patternType="solid"><fgColor indexed="65"/><bgColor rgb="FF969696"/></patternFill></fill>)"
                 R"(<fill><patternFill patternType="solid"><fgColor theme="4" tint="0.3999755851924192"/><bgColor indexed="64"/></patternFill></fill></fills>)"
                 R"(<borders count="1"><border/></borders><cellXfs count="7"><xf numFmtId="0" fontId="0"/>)"
                 R"(<xf numFmtId="0" fontId="1" applyFont="1"/><xf numFmtId="0" fontId="2" applyFont="1"/>)"
                 R"(<xf numFmtId="0" fontId="3" applyFont="1"/><xf numFmtId="0" fontId="0" fillId="2" applyFill="1"/>)"
                 R"(<xf numFmtId="0" fontId="0" fillId="3" applyFill="1"/><xf numFmtId="166" fontId="0" applyNumberFormat="1"/></cellXfs>)"
                 R"(<dxfs count="1"><dxf><fill><patternFill><bgColor rgb="FFFFC7CE"/></patternFill></fill></dxf></dxfs></styleSheet>)"}};
  Workbook& wb = Open("as-written.xlsx", book.Zip());
  Worksheet& sheet = dynamic_cast<Worksheet&>(wb.SheetAt(1));
  // Indexed colour 65 is the system's window background. In a solid fill the foreground is the
  // colour that shows, so white is right and the 969696 of bgColor would be wrong.
  EXPECT_EQ(sheet.Range("D1").Interior().Color(), 0xFFFFFF);
  EXPECT_EQ(sheet.Range("C1").Font().Name(), "Arial");  // the file's default font
  // Gives G1 a font of its own, though it began with the same format as A1. The output below has
  // A1 still bold with its theme colour and only G1 changed.
  sheet.Range("G1").Font().SetBold(false);
  const fs::path saved = Saved(wb);
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  // The helper c turns a colour into its kind, its value and its tint rounded to four places, so
  // -0.249977111117893 prints as -0.25 and 0.3999755851924192 as 0.4. The number format goes
  // through repr so that an empty one shows as '' instead of nothing.
  const std::string seen = Openpyxl(
      saved, "ws = wb.active\n"
             "def c(x): return None if x is None else (x.type, x.rgb if x.type == \"rgb\" else x.theme if x.type == \"theme\" else x.indexed, round(x.tint or 0, 4))\n"
             "for a in (\"A1\", \"B1\", \"C1\", \"D1\", \"E1\", \"F1\", \"G1\"):\n"
             " x = ws[a]\n"
             " print(a, x.font.name, x.font.b, c(x.font.color), x.fill.fill_type, c(x.fill.fgColor) if x.fill.fill_type else None, repr(x.number_format))\n"
             "print(\"pane\", ws.freeze_panes, ws.sheet_view.pane.xSplit, ws.sheet_view.pane.ySplit)\n"
             "for cf in ws.conditional_formatting:\n for r in cf.rules: print(cf.sqref, r.priority)");
  // C1 has no face in the file although the host shows Arial, so the default is not written into
  // it. G1's changed font has a plain RGB: 17375E is the Office theme's dark blue 1F497D with each
  // channel at three quarters, as the tint -0.25 asks. openpyxl gives the pane's top left cell as
  // freeze_panes, hence the scrolled C10; the split counts 1 and 2 tell what is frozen.
  EXPECT_EQ(seen,
            "A1 Arial True ('theme', 3, -0.25) None None 'General'\n"
            "B1 Arial False ('rgb', 'FF000000', 0) None None 'General'\n"
            "C1 None False None None None 'General'\n"
            "D1 Arial False ('theme', 1, 0) solid ('indexed', 65, 0) 'General'\n"
            "E1 Arial False ('theme', 1, 0) solid ('theme', 4, 0.4) 'General'\n"
            "F1 Arial False ('theme', 1, 0) None None ''\n"
            "G1 Arial False ('rgb', 'FF17375E', 0) None None 'General'\n"
            "pane C10 1.0 2.0\nA1 3\nB1 7\n");
}

// A workbook without a styles part, or with one that lists no cell format (as some file libraries
// write it), shows the format's default font, and is saved with it.
TEST_F(XlsxKeptTest, AWorkbookWithoutStylesKeepsTheDefaultFont) {
  const std::string empty = R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"></styleSheet>)";
  // An empty string stands for leaving the styles part out altogether; the other pass has the
  // part, but without fonts or cell formats.
  for (const std::string& styles : {std::string(), empty}) {
    SCOPED_TRACE(styles.empty() ? "no styles part" : "an empty styles part");
    HandBook book;
    if (!styles.empty()) {
      AddRelationship(book.workbookRels, "rId3", std::string(xltest::kRelationshipTypes) + "styles", "styles.xml");
      book.extra = {{"xl/styles.xml", styles}};
    }
    Workbook& wb = Open("no-styles.xlsx", book.Zip());
    // Calibri appears in neither variant of the package, so it must come from the host's own
    // default.
    EXPECT_EQ(dynamic_cast<Worksheet&>(wb.SheetAt(1)).Range("B1").Font().Name(), "Calibri");
    const fs::path saved = Saved(wb);
    ASSERT_TRUE(xltest::HaveOpenpyxl());
    EXPECT_EQ(Openpyxl(saved, "print(wb.active[\"B1\"].font.name, wb.active[\"B1\"].font.sz)"), "Calibri 11.0\n");
    Workbook& again = app_.Workbooks().Open(saved);
    EXPECT_EQ(dynamic_cast<Worksheet&>(again.SheetAt(1)).Range("B1").Font().Name(), "Calibri");
    // Both passes use the same two file names, so this workbook is closed before the next pass
    // writes over its file.
    again.Close(false);
  }
}

// Fonts as online spreadsheets write them: an empty <font/> (no face, size or colour of its own)
// shows the file's default face and is written empty again; a bold flag turned off (<b val="0"/>)
// and one turned on (<b/>) stay as they were.
TEST_F(XlsxKeptTest, FontsOfOnlineSpreadsheetsAreKeptAsWritten) {
  HandBook book;
  // Each cell has its own style index, 1 to 3, and none uses format 0. Font 0 therefore matters
  // only as the default that the empty font falls back on.
  book.sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
      R"(<c r="A1" s="1" t="inlineStr"><is><t>plain</t></is></c><c r="B1" s="2"><v>2</v></c><c r="C1" s="3"><v>3</v></c>)"
      R"(</row></sheetData></worksheet>)";
  AddRelationship(book.workbookRels, "rId3", std::string(xltest::kRelationshipTypes) + "styles", "styles.xml");
  book.extra = {{"xl/styles.xml",
                 R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="4">)"
                 R"(<font><sz val="10.0"/><color rgb="FF000000"/><name val="Arial"/></font><font/>)"
                 R"(<font><b val="0"/><sz val="10.0"/><name val="Arial"/></font><font><b/><sz val="10.0"/><name val="Arial"/></font></fonts>)"
                 R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="lightGray"/></fill></fills>)"
                 R"(<borders count="1"><border/></borders><cellStyleXfs count="1"><xf borderId="0" fillId="0" fontId="0" numFmtId="0"/></cellStyleXfs>)"
                 R"(<cellXfs count="4"><xf borderId="0" fillId="0" fontId="0" numFmtId="0" xfId="0"/>)"
                 R"(<xf borderId="0" fillId="0" fontId="1" numFmtId="0" xfId="0" applyFont="1"/>)"
                 R"(<xf borderId="0" fillId="0" fontId="2" numFmtId="0" xfId="0" applyFont="1"/>)"
                 R"(<xf borderId="0" fillId="0" fontId="3" numFmtId="0" xfId="0" applyFont="1"/></cellXfs>)"
                 R"(<cellStyles count="1"><cellStyle xfId="0" name="Normal" builtinId="0"/></cellStyles></styleSheet>)"}};
  Workbook& wb = Open("online.xlsx", book.Zip());
  Worksheet& sheet = dynamic_cast<Worksheet&>(wb.SheetAt(1));
  // The face comes from font 0, since the font of A1 is empty.
  EXPECT_EQ(sheet.Range("A1").Font().Name(), "Arial");
  // The <b> element is there but its val is 0, so its mere presence must not be read as bold. C1
  // has the element without a val, which means on.
  EXPECT_FALSE(sheet.Range("B1").Font().Bold());
  EXPECT_TRUE(sheet.Range("C1").Font().Bold());
  const fs::path saved = Saved(wb);
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  // A1 prints None for face, size and colour, so the default font's Arial, 10 and black have not
  // been filled in on saving. B1 and C1 likewise gain no colour, as their fonts name none.
  EXPECT_EQ(Openpyxl(saved, "for a in (\"A1\", \"B1\", \"C1\"):\n"
                            " f = wb.active[a].font\n"
                            " print(a, f.name, f.sz, f.b, f.color)"),
            "A1 None None False None\nB1 Arial 10.0 False None\nC1 Arial 10.0 True None\n");
  Workbook& again = app_.Workbooks().Open(saved);
  Worksheet& reread = dynamic_cast<Worksheet&>(again.SheetAt(1));
  EXPECT_EQ(reread.Range("A1").Font().Name(), "Arial");
  EXPECT_FALSE(reread.Range("B1").Font().Bold());
  EXPECT_TRUE(reread.Range("C1").Font().Bold());
  again.Close(false);
}

// A workbook's own legacy palette (<colors><indexedColors>, as a spreadsheet program of another
// system writes it) gives the colours its indexed fills, fonts and texts' runs name; it is saved
// with the workbook, so the formats stay indexed and show those colours to every reader.
TEST_F(XlsxKeptTest, AWorkbooksOwnPaletteGivesItsIndexedColours) {
  // Fills all 64 places, since a colour's index is its position in the list. Only 10 and 12 differ
  // from the common grey, so a lookup that is off by one gives C0C0C0. Both also differ from the
  // standard palette, where 10 is FF0000 and 12 is 0000FF, so falling back on that one would show
  // as well.
  std::string palette;
  for (int i = 0; i < 64; ++i)
    palette += i == 10 ? R"(<rgbColor rgb="00DD0806"/>)" : i == 12 ? R"(<rgbColor rgb="000000D4"/>)" : R"(<rgbColor rgb="00C0C0C0"/>)";
  HandBook book;
  book.sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
      R"(<c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>42</v></c></row></sheetData></worksheet>)";
  // The colour is in a run of the shared string and not in a cell format, so it takes another way
  // through the reader. The second run has no properties of its own, and xml:space keeps its
  // leading space.
  book.strings =
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" uniqueCount="1">)"
      R"(<si><r><rPr><color indexed="10"/><sz val="11"/><rFont val="Arial"/></rPr><t>red</t></r><r><t xml:space="preserve"> rest</t></r></si></sst>)";
  AddRelationship(book.workbookRels, "rId3", std::string(xltest::kRelationshipTypes) + "styles", "styles.xml");
  // B1's format takes its fill from index 10 and its font colour from index 12, so each is checked
  // against a different place in the palette.
  book.extra = {{"xl/styles.xml",
                 R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="2">)"
                 R"(<font><sz val="11"/><name val="Arial"/></font><font><sz val="11"/><color indexed="12"/><name val="Arial"/></font></fonts>)"
                 R"(<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
                 R"(<fill><patternFill patternType="solid"><fgColor indexed="10"/><bgColor indexed="64"/></patternFill></fill></fills>)"
                 R"(<borders count="1"><border/></borders><cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
                 R"(<xf numFmtId="0" fontId="1" fillId="2" borderId="0" applyFont="1" applyFill="1"/></cellXfs>)"
                 R"(<colors><indexedColors>)" + palette + R"(</indexedColors></colors></styleSheet>)"}};
  // The host's colours have red in the lowest byte, so the palette's DD0806 is expected as
  // 0x0608DD and 0000D4 as 0xD40000. Characters counts from 1, so (1, 3) covers just the run
  // "red".
  const auto expectColors = [](Workbook& wb) {
    Worksheet& sheet = dynamic_cast<Worksheet&>(wb.SheetAt(1));
    EXPECT_EQ(sheet.Range("B1").Interior().Color(), 0x0608DD);
    EXPECT_EQ(sheet.Range("B1").Font().Color(), 0xD40000);
    EXPECT_EQ(sheet.Range("A1").Characters(1, 3).Font().Color(), 0x0608DD);
  };
  Workbook& wb = Open("palette.xlsx", book.Zip());
  expectColors(wb);
  const fs::path saved = Saved(wb);
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  // Checks that the kinds are still "indexed" and then looks the indexes up in the palette
  // openpyxl read from the saved file. The slice [2:] drops the two alpha digits, so 00DD0806 is
  // compared as DD0806.
  EXPECT_EQ(Openpyxl(saved, "c = wb.active[\"B1\"]\n"
                            "def rgb(x): return wb._colors[x.indexed] if x.type == \"indexed\" else x.rgb\n"
                            "print(c.fill.fgColor.type, c.font.color.type, rgb(c.fill.fgColor)[2:], rgb(c.font.color)[2:])"),
            "indexed indexed DD0806 0000D4\n");
  Workbook& again = app_.Workbooks().Open(saved);
  // The same colours must come from the palette in the saved file, as the workbook that first read
  // it was closed in Saved.
  expectColors(again);
  again.Close(false);
}

}  // namespace
}  // namespace xl

// A workbook opened and saved comes back as it was: texts with characters XML cannot hold, values
// that are no numbers, dates of the 1904 date system, grouped rows and columns, data tables and the
// marks of cells (also on a sheet of very many), centred text with an indent, and empty text results of
// formulas. Each workbook is
// written by hand as other programs write it, saved by the host, read back here and by openpyxl.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/vb/dates.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbooks.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/cpu_bounded.h"
#include "tests/support/temp_machine.h"

namespace xl {
namespace {

namespace fs = std::filesystem;
using xltest::HandBook;

const std::string kSheetHead =
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)";

// The styles of the books below: xf 1 shows dates, xf 2 is centred with an indent of 2, xf 3 shows
// a time of day alone.
const std::string kStyles =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
    R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders>)"
    R"(<cellXfs count="4"><xf numFmtId="0" fontId="0"/><xf numFmtId="14" fontId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="0" fontId="0" applyAlignment="1"><alignment horizontal="center" indent="2"/></xf>)"
    R"(<xf numFmtId="20" fontId="0" applyNumberFormat="1"/></cellXfs>)"
    R"(</styleSheet>)";

// The workbook with styles, a sheet part of its own and what else a test adds.
HandBook Book(const std::string& sheetData, const std::string& afterData = "",
              const std::string& workbookPr = "") {
  HandBook book;
  book.sheet = kSheetHead + "<sheetData>" + sheetData + "</sheetData>" + afterData + "</worksheet>";
  book.workbook =
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
      workbookPr + R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
  xltest::AddStyles(book, kStyles);
  return book;
}

class XlsxKeptOnSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)"; }
  Workbook& Open(const std::string& name, const std::string& bytes) {
    const fs::path file = machine_.Root() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return app_.Workbooks().Open(file);
  }
  static Worksheet& Sheet(Workbook& wb) { return dynamic_cast<Worksheet&>(wb.SheetAt(1)); }
  // Saves the workbook under another name and opens what was saved.
  Workbook& SavedAndOpened(Workbook& wb) {
    saved_ = machine_.Root() / ("saved-" + wb.Name());
    wb.SaveAs(saved_);
    wb.Close(false);
    return app_.Workbooks().Open(saved_);
  }
  // What openpyxl reads of the file saved last.
  std::string Openpyxl() { return xltest::Described("openpyxl_kept.py", saved_); }
  std::string SavedSheet() { return xltest::Part(saved_, "xl/worksheets/sheet1.xml"); }

  qortest::TempMachine machine_;
  Application app_;
  fs::path saved_;
};

// Control characters, U+FFFE and U+FFFF (stored as escapes by other programs), and a text that
// reads like an escape, in inline and shared texts, a formula's text result, a comment and its
// author, a validation's messages, a hyperlink's tip and text and a header: each is saved as an
// escape, so that the file opens here and in openpyxl with the texts shown before. Texts typed in
// the host go the same way.
TEST_F(XlsxKeptOnSaveTest, CharactersXmlCannotHoldAreSavedAsEscapes) {
  HandBook book = Book(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a_x0001_b_xFFFF_c_x000D_</t></is></c>)"
                       R"(<c r="B1" t="s"><v>0</v></c><c r="C1" t="str"><f>"r"&amp;CHAR(2)</f><v>r_x0002_</v></c></row>)",
                       R"(<dataValidations count="1"><dataValidation type="whole" sqref="A1" showInputMessage="1" )"
                       R"(promptTitle="t_x0006_" prompt="p_x0008_"><formula1>1</formula1></dataValidation></dataValidations>)"
                       R"(<hyperlinks><hyperlink ref="B1" location="Sheet1!A1" tooltip="tip_x0004_" display="shown_x0005_"/></hyperlinks>)"
                       R"(<headerFooter><oddHeader>&amp;Chead_x000B_</oddHeader></headerFooter>)");
  book.strings = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                 R"(<si><t>_x005F_x0041_ stays</t></si></sst>)";
  book.extra.push_back({"xl/worksheets/_rels/sheet1.xml.rels",
                        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="../comments1.xml"/>)"
                        R"(</Relationships>)"});
  book.extra.push_back({"xl/comments1.xml",
                        R"(<comments xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                        R"(<authors><author>王_x0007_</author></authors><commentList><comment ref="A1" authorId="0">)"
                        R"(<text><t>note_x0003_</t></text></comment></commentList></comments>)"});
  Workbook& wb = Open("controls.xlsx", book.Zip());
  Sheet(wb).Range("A2").SetValue(vb::Variant(std::string("typed\x1F\xEF\xBF\xBF end")));
  Sheet(wb).Range("B2").SetValue(vb::Variant(std::string("_x0041_")));
  const std::string texts[][2] = {{"A1", "a\x01" "b\xEF\xBF\xBF" "c\r"}, {"B1", "_x0041_ stays"},
                                  {"C1", "r\x02"}, {"A2", "typed\x1F\xEF\xBF\xBF end"}, {"B2", "_x0041_"}};
  Workbook& back = SavedAndOpened(wb);
  for (const auto& [ref, text] : texts) EXPECT_EQ(Sheet(back).Range(ref).Value(), vb::Variant(text)) << ref;
  EXPECT_EQ(Sheet(back).CommentMap().at({1, 1}).text, "note\x03");
  EXPECT_EQ(Sheet(back).CommentMap().at({1, 1}).author, "王\x07");
  ASSERT_EQ(Sheet(back).Validations().size(), 1u);
  EXPECT_EQ(Sheet(back).Validations()[0].inputTitle, "t\x06");
  EXPECT_EQ(Sheet(back).Validations()[0].inputMessage, "p\x08");
  ASSERT_EQ(Sheet(back).HyperlinkList().size(), 1u);
  EXPECT_EQ(Sheet(back).HyperlinkList()[0].screenTip, "tip\x04");
  EXPECT_EQ(Sheet(back).HyperlinkList()[0].textToDisplay, "shown\x05");
  EXPECT_EQ(Sheet(back).PageSetup().OddPage().header.center, "head\x0B");
  // openpyxl opens the file and gives inline texts as they are stored.
  EXPECT_EQ(Openpyxl(), "epoch 1899\nsheets Sheet1\nsheet Sheet1\nA1 'a_x0001_b_xFFFF_c_x000D_'\nB1 '_x005F_x0041_ stays'\n"
                        "C1 '=\"r\"&CHAR(2)'\nA2 'typed_x001F__xFFFF_ end'\nB2 '_x005F_x0041_'\n");
}

// DEL (U+007F) is a character XML holds: read from a file that escaped it, typed, or made by
// =CHAR(127), it is saved as itself, never as "_x007F_", which openpyxl would show as it stands.
TEST_F(XlsxKeptOnSaveTest, DelIsSavedAsItself) {
  Workbook& wb = Open("del.xlsx", Book(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a_x007F_b</t></is></c></row>)").Zip());
  Sheet(wb).Range("A2").SetValue(vb::Variant(std::string("typed\x7F")));
  Sheet(wb).Range("A3").SetFormula(vb::Variant("=CHAR(127)&\"x\""));
  Workbook& back = SavedAndOpened(wb);
  const std::string sheet = SavedSheet();
  EXPECT_EQ(sheet.find("_x007F_"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<v>\x7Fx</v>"), std::string::npos) << sheet;
  EXPECT_EQ(Sheet(back).Range("A1").Value(), vb::Variant(std::string("a\x7F" "b")));
  EXPECT_EQ(Sheet(back).Range("A2").Value(), vb::Variant(std::string("typed\x7F")));
  EXPECT_EQ(Sheet(back).Range("A3").Value(), vb::Variant(std::string("\x7Fx")));
  EXPECT_EQ(Openpyxl(), "epoch 1899\nsheets Sheet1\nsheet Sheet1\nA1 'a\\x7fb'\nA2 'typed\\x7f'\nA3 '=CHAR(127)&\"x\"'\n");
}

// A <v> that is no finite number is read as the text the file holds (the cell shows what the file
// has, and saving writes that text), as is a shared-string index that is no whole number; blanks
// around a number still read as the number, and an index written as a whole number in another form
// ("0.0", "+0") names its string, as other programs read it. A number the host holds that is none is
// saved as #NUM!.
TEST_F(XlsxKeptOnSaveTest, ValuesThatAreNoNumbersReadAsTheirText) {
  Workbook& wb = Open("no-numbers.xlsx",
                      Book(R"(<row r="1"><c r="A1"><v>1e400</v></c><c r="B1"><v>nan</v></c><c r="C1"><v>12abc</v></c>)"
                           R"(<c r="D1" t="s"><v>abc</v></c><c r="E1"><v> 7 </v></c><c r="F1"><f>1/0</f><v>inf</v></c>)"
                           R"(<c r="G1" s="1"><v>-infinity</v></c><c r="H1" t="s"><v>0.0</v></c><c r="I1" t="s"><v>+0</v></c>)"
                           R"(<c r="J1" t="s"><v>0.5</v></c></row>)")
                          .Zip());
  Worksheet& ws = Sheet(wb);
  ws.Store().SetValue(2, 1, vb::Variant(std::numeric_limits<double>::infinity()));
  const std::pair<const char*, vb::Variant> expected[] = {
      {"A1", vb::Variant("1e400")}, {"B1", vb::Variant("nan")}, {"C1", vb::Variant("12abc")},
      {"D1", vb::Variant("abc")},   {"E1", vb::Variant(7.0)},   {"F1", vb::Variant("inf")},
      {"G1", vb::Variant("-infinity")}, {"H1", vb::Variant("甲 text")}, {"I1", vb::Variant("甲 text")},
      {"J1", vb::Variant("0.5")}};
  for (const auto& [ref, value] : expected) EXPECT_EQ(ws.Range(ref).Value(), value) << ref;
  Workbook& back = SavedAndOpened(wb);
  for (const auto& [ref, value] : expected) EXPECT_EQ(Sheet(back).Range(ref).Value(), value) << ref;
  EXPECT_EQ(Sheet(back).Range("A2").Text(), "#NUM!");
  // The formula's result read as text goes back as text; the number that is none as the error.
  const std::string sheet = SavedSheet();
  EXPECT_NE(sheet.find(R"(<c r="F1" t="str"><f>1/0</f><v>inf</v></c>)"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(R"(<c r="A2" t="e"><v>#NUM!</v></c>)"), std::string::npos) << sheet;
  const std::string seen = Openpyxl();
  EXPECT_NE(seen.find("A1 '1e400'"), std::string::npos) << seen;
  EXPECT_NE(seen.find("A2 '#NUM!'"), std::string::npos) << seen;
  EXPECT_NE(seen.find("H1 '甲 text'"), std::string::npos) << seen;
}

// In a workbook of the 1904 date system a stored date shows the day it is, serial 0.5 in a format of
// a day the noon of the system's first day, a date put in is saved as that system counts it, a time
// in a format of a time alone stays the time, and the workbook keeps its date system. A date whose
// format is removed becomes the number that system counts for it, and a number given a format of a
// day the day that system counts.
TEST_F(XlsxKeptOnSaveTest, DatesOfThe1904SystemAreReadAndSavedInIt) {
  Workbook& wb = Open("dates1904.xlsx", Book(R"(<row r="1"><c r="A1" s="1"><v>43890</v></c><c r="B1"><v>43890</v></c>)"
                                             R"(<c r="C1" s="1"><v>0.5</v></c><c r="D1" s="3"><v>0.5</v></c></row>)",
                                             "", R"(<workbookPr date1904="1"/>)")
                                            .Zip());
  Worksheet& ws = Sheet(wb);
  EXPECT_EQ(ws.Range("A1").Value(), vb::DateSerial(2024, 3, 1));
  EXPECT_EQ(ws.Range("B1").Value(), vb::Variant(43890.0));
  EXPECT_EQ(ws.Range("C1").Value(), vb::Variant::Date(vb::DateSerial(1904, 1, 1).AsDateSerial() + 0.5));
  EXPECT_EQ(ws.Range("D1").Value(), vb::Variant::Date(0.5));
  ws.Range("A2").SetValue(vb::DateSerial(2025, 12, 31));
  ws.Range("A3").SetValue(vb::DateSerial(2024, 3, 1));
  ws.Range("A3").SetNumberFormat("General");
  EXPECT_EQ(ws.Range("A3").Value(), vb::Variant(43890.0));
  ws.Range("A4").SetValue(vb::Variant(43890.0));
  ws.Range("A4").SetNumberFormat("yyyy-mm-dd");
  EXPECT_EQ(ws.Range("A4").Text(), "2024-03-01");
  Workbook& back = SavedAndOpened(wb);
  EXPECT_EQ(Sheet(back).Range("A1").Value(), vb::DateSerial(2024, 3, 1));
  EXPECT_EQ(Sheet(back).Range("A2").Value(), vb::DateSerial(2025, 12, 31));
  const std::string seen = Openpyxl();
  EXPECT_NE(seen.find("epoch 1904\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("A1 datetime.datetime(2024, 3, 1, 0, 0)"), std::string::npos) << seen;
  EXPECT_NE(seen.find("B1 43890\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("C1 datetime.time(12, 0)"), std::string::npos) << seen;  // openpyxl reads 0.5 as a time
  EXPECT_NE(seen.find("D1 datetime.time(12, 0)"), std::string::npos) << seen;
  EXPECT_NE(seen.find("A2 datetime.datetime(2025, 12, 31, 0, 0)"), std::string::npos) << seen;
  EXPECT_NE(seen.find("A3 43890\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("A4 datetime.datetime(2024, 3, 1, 0, 0) format=yyyy-mm-dd\n"), std::string::npos) << seen;
}

// A date copied between a workbook of the 1904 system and one of the 1900 system keeps its day, as a
// range and as a whole sheet, while its number becomes the other system's.
TEST_F(XlsxKeptOnSaveTest, DatesCopiedBetweenTheTwoSystemsKeepTheirDays) {
  Workbook& from = Open("copied1904.xlsx", Book(R"(<row r="1"><c r="A1" s="1"><v>43890</v></c><c r="B1"><v>7</v></c></row>)",
                                                "", R"(<workbookPr date1904="1"/>)")
                                               .Zip());
  Workbook& to = app_.Workbooks().Add();
  Worksheet& target = dynamic_cast<Worksheet&>(to.SheetAt(1));
  Sheet(from).Range("A1:B1").Copy(target.Range("C3"));
  EXPECT_EQ(target.Range("C3").Value(), vb::DateSerial(2024, 3, 1));
  EXPECT_EQ(target.Range("C3").Value2(), vb::Variant(45352.0));
  EXPECT_EQ(target.Range("D3").Value2(), vb::Variant(7.0));
  Sheet(from).Copy(nullptr, &target);
  Worksheet& copied = dynamic_cast<Worksheet&>(to.SheetAt(2));
  EXPECT_EQ(copied.Range("A1").Value(), vb::DateSerial(2024, 3, 1));
  EXPECT_EQ(copied.Range("B1").Value2(), vb::Variant(7.0));
}

// Grouped rows and columns keep their levels and collapsed flags, and the sheet its outline
// settings; a group made in the host is saved too.
TEST_F(XlsxKeptOnSaveTest, GroupsOfRowsAndColumnsAreKept) {
  HandBook book = Book("");
  book.sheet = kSheetHead +
               R"(<sheetPr><outlinePr summaryBelow="0" summaryRight="0"/></sheetPr>)"
               R"(<sheetFormatPr defaultRowHeight="15" outlineLevelRow="2" outlineLevelCol="1"/>)"
               R"(<cols><col min="2" max="3" width="9" hidden="1" outlineLevel="1"/><col min="4" max="4" width="9" collapsed="1"/></cols>)"
               R"(<sheetData><row r="2" outlineLevel="1" hidden="1"><c r="A2"><v>1</v></c></row>)"
               R"(<row r="3" outlineLevel="2" hidden="1"/><row r="4" collapsed="1"><c r="A4"><v>2</v></c></row>)"
               R"(</sheetData></worksheet>)";
  Workbook& grouped = Open("grouped.xlsx", book.Zip());
  RowInfo made;
  made.outlineLevel = 1;
  Sheet(grouped).SetRowInfo(10, made);
  Workbook& back = SavedAndOpened(grouped);
  EXPECT_EQ(Sheet(back).RowInfos().at(3).outlineLevel, 2);
  EXPECT_TRUE(Sheet(back).RowInfos().at(4).collapsed);
  EXPECT_TRUE(Sheet(back).ColumnInfos().at(4).collapsed);
  EXPECT_EQ(Openpyxl(),
            "epoch 1899\nsheets Sheet1\nsheet Sheet1\nA2 1\nA4 2\n"
            "row 2 level 1 collapsed 0 hidden 1\nrow 3 level 2 collapsed 0 hidden 1\n"
            "row 4 level 0 collapsed 1 hidden 0\nrow 10 level 1 collapsed 0 hidden 0\n"
            "columns 2 3 level 1 collapsed 0 hidden 1\ncolumns 4 4 level 0 collapsed 1 hidden 0\n"
            "outline levels 2 1\nsummary below 0 right 0\n");
}

// A what-if data table keeps its formula (the values of its cells stay as they were found), and
// cells keep the metadata index of their value and their phonetic flag.
TEST_F(XlsxKeptOnSaveTest, DataTablesAndCellMarksAreKept) {
  HandBook book = Book(R"(<row r="1"><c r="A1"><v>3</v></c><c r="B1"><f>A1*2</f><v>6</v></c>)"
                       R"(<c r="C1" t="s" ph="1"><v>0</v></c><c r="D1" t="e" vm="1"><v>#VALUE!</v></c></row>)"
                       R"(<row r="2"><c r="A2"><v>1</v></c><c r="B2"><f t="dataTable" ref="B2:B3" dt2D="0" dtr="0" r1="A1"/><v>2</v></c></row>)"
                       R"(<row r="3"><c r="A3"><v>2</v></c><c r="B3"><v>4</v></c></row>)");
  book.workbookRels.insert(book.workbookRels.find("</Relationships>"),
                           R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sheetMetadata" Target="metadata.xml"/>)");
  book.extra.push_back({"xl/metadata.xml",
                        R"(<metadata xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                        R"(<metadataTypes count="1"><metadataType name="XLRICHVALUE" minSupportedVersion="120000"/></metadataTypes>)"
                        R"(<futureMetadata name="XLRICHVALUE" count="1"><bk><extLst><ext uri="{3e2802c4-a4d2-4d8b-9148-e3be6c30e623}"/></extLst></bk></futureMetadata>)"
                        R"(<valueMetadata count="1"><bk><rc t="1" v="0"/></bk></valueMetadata></metadata>)"});
  Workbook& wb = Open("data-table.xlsx", book.Zip());
  EXPECT_EQ(Sheet(wb).Range("B3").Value(), vb::Variant(4.0));
  Workbook& back = SavedAndOpened(wb);
  (void)back;
  const std::string sheet = SavedSheet();
  EXPECT_NE(sheet.find(R"(<c r="B2"><f t="dataTable" ref="B2:B3" dt2D="0" dtr="0" r1="A1"/><v>2</v></c>)"),
            std::string::npos) << sheet;
  EXPECT_NE(sheet.find(R"(<c r="C1" t="inlineStr" ph="1">)"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(R"(<c r="D1" t="e" vm="1">)"), std::string::npos) << sheet;
  // Written into, the data table is one no more: its cells are constants. A value pasted or
  // written over a cell has none of the marks of the value it replaces.
  Sheet(back).Range("B3").SetValue(vb::Variant(9.0));
  Sheet(back).Range("A1").Copy(Sheet(back).Range("D1"));
  SavedAndOpened(back);
  EXPECT_EQ(SavedSheet().find("dataTable"), std::string::npos);
  EXPECT_EQ(SavedSheet().find("vm="), std::string::npos);
}

// A write looks only at the marks of its own cells: on a sheet of 200,000 cells with a phonetic mark,
// 100,000 writes, half of them over marked cells, take about the time they take on a sheet without
// marks. The marks of the cells written over go, the others stay.
TEST_F(XlsxKeptOnSaveTest, WritesOnASheetOfManyMarksLookAtTheirOwnOnly) {
  constexpr long kRows = 100000;
  const auto book = [&](const std::string& name, const std::string& mark) {
    std::string rows;
    for (long r = 1; r <= kRows; ++r) {
      const std::string n = std::to_string(r);
      rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"" + mark + "><v>0</v></c><c r=\"B" + n + "\" t=\"s\"" +
              mark + "><v>0</v></c></row>";
    }
    const fs::path file = machine_.Root() / name;
    std::ofstream(file, std::ios::binary) << Book(rows).Zip();
    return file;
  };
  const auto writeAndSave = [&](const fs::path& file, const fs::path& saved) {
    return [=]() -> std::string {
      Application app;
      Worksheet& ws = Sheet(app.Workbooks().Open(file));
      for (long r = 1; r <= kRows / 2; ++r) {
        ws.Cells(r, 1).SetValue(vb::Variant(1.0));
        ws.Cells(r, 3).SetValue(vb::Variant(2.0));
      }
      ws.Parent()->SaveAs(saved);
      return "";
    };
  };
  saved_ = machine_.Root() / "saved-marks.xlsx";
  const std::string result = qortest::RunWithinTimesItsPeer(
      writeAndSave(book("plain.xlsx", ""), machine_.Root() / "saved-plain.xlsx"),
      writeAndSave(book("marks.xlsx", " ph=\"1\""), saved_));
  ASSERT_EQ(result, "");
  const std::string sheet = SavedSheet();
  std::size_t marks = 0;
  for (std::size_t at = 0; (at = sheet.find("ph=\"1\"", at)) != std::string::npos; ++at) ++marks;
  EXPECT_EQ(marks, static_cast<std::size_t>(kRows + kRows / 2));
  EXPECT_NE(sheet.find(R"(<c r="A1"><v>1</v></c><c r="B1" t="inlineStr" ph="1">)"), std::string::npos);
  EXPECT_NE(sheet.find(R"(<c r="A50001" t="inlineStr" ph="1">)"), std::string::npos);
}

// Text centred with an indent stays centred (the writer library would make it left-aligned), and a
// formula's empty text result stays an empty text.
TEST_F(XlsxKeptOnSaveTest, CentredIndentsAndEmptyTextResultsAreKept) {
  Workbook& wb = Open("centred.xlsx", Book(R"(<row r="1"><c r="A1" s="2" t="s"><v>0</v></c>)"
                                           R"(<c r="B1" t="str"><f>""&amp;""</f><v></v></c></row>)")
                                          .Zip());
  EXPECT_EQ(Sheet(wb).Range("B1").Value(), vb::Variant(""));
  Workbook& back = SavedAndOpened(wb);
  EXPECT_EQ(Sheet(back).Range("A1").HorizontalAlignment(), xlCenter);
  EXPECT_EQ(Sheet(back).Range("B1").Value(), vb::Variant(""));
  EXPECT_EQ(Openpyxl(), "epoch 1899\nsheets Sheet1\nsheet Sheet1\nA1 '甲 text' align=center/2\nB1 '=\"\"&\"\"'\n");
}

// A workbook of chart sheets alone keeps exactly its sheets: no empty worksheet is added.
TEST_F(XlsxKeptOnSaveTest, AWorkbookOfChartSheetsAloneKeepsItsSheets) {
  const fs::path file = machine_.Root() / "charts.xlsx";
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("openpyxl_kept.py", "chartsheets", file, out)) << out;
  Workbook& wb = app_.Workbooks().Open(file);
  ASSERT_EQ(wb.SheetCount(), 2);
  Workbook& back = SavedAndOpened(wb);
  EXPECT_EQ(back.SheetCount(), 2);
  EXPECT_EQ(back.SheetAt(1).Name(), "Chart1");
  EXPECT_EQ(xltest::PartCount(saved_, "xl/worksheets/"), 0);
  EXPECT_EQ(xltest::Part(saved_, "docProps/app.xml").find("Sheet1"), std::string::npos);
  EXPECT_EQ(Openpyxl(), "epoch 1899\nsheets Chart1,Chart2\n");
}

// Names of one text at the workbook's level and on sheets, as energy models keep them, each keep
// their own flags: a shown workbook-level name stays shown beside hidden sheet-level namesakes (and
// the other way round), a comment stays on its name, and a macro function's flags, group, shortcut
// key and description come back. Twice saved, nothing moves.
TEST_F(XlsxKeptOnSaveTest, EachNameKeepsItsOwnFlagsWhateverItsNamesakes) {
  const fs::path file = machine_.Root() / "names.xlsx";
  std::string out;
  ASSERT_TRUE(xltest::RunFixture("openpyxl_defined_names.py", "make", file, out)) << out;
  const std::string made = xltest::Described("openpyxl_defined_names.py", file);
  ASSERT_NE(made.find("CalIndex - hidden=False"), std::string::npos) << made;
  Workbook& wb = app_.Workbooks().Open(file);
  for (const DefinedName& n : wb.Names())
    EXPECT_EQ(n.visible, !(n.name == "CalIndex" && n.localSheet > 0) && !(n.name == "Rate" && n.localSheet > 0) &&
                             !(n.name == "Shown" && n.localSheet == 0))
        << n.name << " " << n.localSheet;
  Workbook& back = SavedAndOpened(wb);
  EXPECT_EQ(xltest::Described("openpyxl_defined_names.py", saved_), made);
  SavedAndOpened(back);
  EXPECT_EQ(xltest::Described("openpyxl_defined_names.py", saved_), made);
  // A workbook whose only name is hidden keeps it, hidden.
  HandBook alone = Book("");
  alone.workbook.insert(alone.workbook.find("</workbook>"),
                        R"(<definedNames><definedName name="Only" hidden="1">Sheet1!$A$1</definedName></definedNames>)");
  Workbook& only = SavedAndOpened(Open("only.xlsx", alone.Zip()));
  ASSERT_EQ(only.Names().size(), 1u);
  EXPECT_FALSE(only.Names()[0].visible);
}

}  // namespace
}  // namespace xl

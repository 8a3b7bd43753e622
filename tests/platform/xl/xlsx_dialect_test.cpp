// Workbooks as other programs write them, opened and saved by the host: parts under namespace
// prefixes, a workbook part typed by its extension, sheet entries without a part, part names in
// another letter case, zips whose local headers leave the sizes to data descriptors, shared strings
// that mix plain text and runs, and shared strings that cannot be read. What the host saves is read
// back by openpyxl.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/list_objects.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbooks.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/temp_machine.h"

namespace xl {
namespace {

namespace fs = std::filesystem;
using xltest::HandBook;
using xltest::ZipShape;

class XlsxDialectTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path file = machine_.Root() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file;
  }
  Workbook& Open(const std::string& name, const std::string& bytes) { return app_.Workbooks().Open(Write(name, bytes)); }
  static Worksheet& Sheet(Workbook& wb, long index = 1) { return dynamic_cast<Worksheet&>(wb.SheetAt(index)); }
  // Saves the workbook under another name and reads it back with an openpyxl fixture.
  std::string SavedAndRead(Workbook& wb, const std::string& script, const std::string& mode) {
    const fs::path saved = machine_.Root() / ("saved-" + wb.Name());
    wb.SaveAs(saved);
    std::string seen;
    EXPECT_TRUE(xltest::RunFixture(script, mode, saved, seen)) << seen;
    return seen;
  }
  // A package that must be refused as the host refuses a file it cannot read.
  void ExpectRefused(const std::string& name, const std::string& bytes, const std::string& part) {
    xltest::ExpectOpenRefused(app_, Write(name, bytes), part);
  }

  qortest::TempMachine machine_;
  Application app_;
};

// The shapes the host once refused though other programs open them: each opens with its texts as
// the file holds them, is saved, and reads back in openpyxl.
TEST_F(XlsxDialectTest, ShapesOtherProgramsOpenAreOpenedAndSaved) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"prefixed.xlsx", xltest::PrefixedBook().Zip()},
      {"default-typed.xlsx", xltest::DefaultTypedBook().Zip()},
      {"empty-id.xlsx", xltest::EmptyIdBook().Zip()},
      {"descriptor.xlsx", HandBook().Zip(ZipShape::kDescriptor)},
      {"descriptor-unflagged.xlsx", HandBook().Zip(ZipShape::kDescriptorUnflagged)},
      {"lying-local-sizes.xlsx", HandBook().Zip(ZipShape::kLyingLocalSizes)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Workbook& wb = Open(c.name, c.bytes);
    ASSERT_EQ(wb.SheetCount(), 1);
    Worksheet& ws = Sheet(wb);
    EXPECT_EQ(ws.Name(), "Sheet1");
    EXPECT_EQ(ws.Range("A1").Value(), vb::Variant("甲 text"));
    EXPECT_EQ(ws.Range("B1").Value(), vb::Variant(42.0));
    const std::string seen = SavedAndRead(wb, "openpyxl_book.py", "read");
    EXPECT_NE(seen.find("Sheet1\tA1\ts\t甲 text\t"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Sheet1\tB1\tn\t42\t"), std::string::npos) << seen;
    wb.Close(false);
  }
}

// A package whose every part writes its elements under a prefix reads as the same package without
// them: styles, widths, inline texts, formulas, merges, comments, pictures, tables, names and the
// elements the sheet carries; the saved package is one other programs read.
TEST_F(XlsxDialectTest, PartsWrittenUnderPrefixesAreReadByNamespace) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  Workbook& wb = Open("dotnet.xlsx", xltest::PrefixedBook().Zip());
  Worksheet& ws = Sheet(wb);
  EXPECT_TRUE(ws.Range("A1").Font().Bold());
  EXPECT_FALSE(ws.Range("B1").Font().Bold());
  EXPECT_EQ(ws.Range("A1").ColumnWidth(), 29.29);
  EXPECT_EQ(ws.Range("A2").Value(), vb::Variant("乙 inline"));
  EXPECT_EQ(ws.Range("B2").Formula(), vb::Variant("=B1*2"));
  EXPECT_EQ(ws.Range("B2").Value(), vb::Variant(84.0));
  ASSERT_EQ(ws.MergedAreas().size(), 1u);
  ASSERT_EQ(ws.CommentMap().count({1, 2}), 1u);
  EXPECT_EQ(ws.CommentMap().at({1, 2}).text, "丙 note");
  EXPECT_EQ(ws.CommentMap().at({1, 2}).author, "张三");
  EXPECT_EQ(ws.Shapes().size(), 1u);
  ASSERT_EQ(ws.ListObjects().Count(), 1);
  EXPECT_EQ(ws.ListObjects().Item(1).Name(), "Table1");
  ASSERT_EQ(wb.Names().size(), 1u);
  EXPECT_EQ(wb.Names()[0].refersTo, "=Sheet1!$B$1");

  const std::string described = SavedAndRead(wb, "openpyxl_carried.py", "describe");
  for (const std::string line :
       {"name Total None Sheet1!$B$1\n", "images 1\n", "table Table1 A4:B5 TableStyleMedium2 None\n",
        "comment B1 '丙 note'\n", "merged ['C1:D1']\n",
        "values [['甲 text', 42, None, None], ['乙 inline', '=B1*2', None, None], [None, None, None, None]]\n"})
    EXPECT_NE(described.find(line), std::string::npos) << line << described;
  std::string cells;
  ASSERT_TRUE(xltest::RunOpenpyxl("read", machine_.Root() / "saved-dotnet.xlsx", cells)) << cells;
  EXPECT_NE(cells.find("Sheet1\tA1\ts\t甲 text\t\t1\n"), std::string::npos) << cells;

  // The carried element is written in the saved sheet's own namespace.
  xlsx::ZipPackage saved;
  std::string error, sheet;
  ASSERT_TRUE(saved.Open(machine_.Root() / "saved-dotnet.xlsx", error)) << error;
  ASSERT_TRUE(saved.Read("xl/worksheets/sheet1.xml", sheet));
  EXPECT_NE(sheet.find("<ignoredErrors"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find("x:ignoredError"), std::string::npos) << sheet;
}

// A sheet entry without a relationship is left out; the names and the view of the sheets after it
// stay with their sheets.
TEST_F(XlsxDialectTest, ASheetEntryWithoutAPartIsLeftOut) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  Workbook& wb = Open("macro-sheet.xlsx", xltest::EmptyIdBook().Zip());
  ASSERT_EQ(wb.SheetCount(), 1);
  EXPECT_EQ(wb.ActiveSheet()->Name(), "Sheet1");
  ASSERT_EQ(wb.Names().size(), 1u);
  EXPECT_EQ(wb.Names()[0].name, "Sheet1Local");
  EXPECT_EQ(wb.Names()[0].localSheet, 1);
  EXPECT_EQ(Sheet(wb).PageSetup().PrintArea(), "$A$1:$B$1");
  const std::string described = SavedAndRead(wb, "openpyxl_carried.py", "describe");
  EXPECT_NE(described.find("sheets ['Sheet1']\n"), std::string::npos) << described;
  EXPECT_NE(described.find("name Sheet1Local 0 Sheet1!$B$1\n"), std::string::npos) << described;
}

// The area a sheet says its cells take, as programs write it or get it wrong, makes room ahead and
// changes nothing read: the cells are what the rows hold, and no more room is made than the part's
// size could fill with rows.
TEST_F(XlsxDialectTest, ADimensionThatMisstatesTheCellsChangesNothingRead) {
  const char* refs[] = {"A1:B1", "A1", "B1:A1", "A1:XFD1048576", "A1:B3000000", "", "A0:B1", "junk", "A1:B1 C3"};
  int n = 0;
  for (const char* ref : refs) {
    HandBook book;
    const std::string head = "<sheetData>";
    book.sheet.replace(book.sheet.find(head), 0, std::string("<dimension ref=\"") + ref + "\"/>");
    Workbook& wb = Open("dimension" + std::to_string(n++) + ".xlsx", book.Zip());
    Area used;
    ASSERT_TRUE(Sheet(wb).Store().Bounds(used)) << ref;
    EXPECT_EQ(used.row2, 1) << ref;
    EXPECT_EQ(used.col2, 2) << ref;
    EXPECT_EQ(Sheet(wb).Store().Value(1, 1), vb::Variant(std::string("甲 text"))) << ref;
    EXPECT_EQ(Sheet(wb).Store().Value(1, 2), vb::Variant(42.0)) << ref;
    EXPECT_LE(Sheet(wb).Store().Rows().capacity(), book.sheet.size() / 15) << ref;
  }
}

// Part names are compared without regard to letter case, wherever a relationship or the content
// types name a part.
TEST_F(XlsxDialectTest, PartsNamedInAnotherLetterCaseAreFound) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  HandBook book;
  book.rootRels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="XL/Workbook.xml"/>)"
      R"(</Relationships>)";
  book.workbookRels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="Worksheets/Sheet1.XML"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="SharedStrings.xml"/>)"
      R"(</Relationships>)";
  book.strings =
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t xml:space="preserve"> 甲 text</t></si></sst>)";
  book.sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>)";
  book.extra = {
      {"xl/worksheets/_rels/sheet1.xml.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="../COMMENTS1.xml"/>)"
       R"(</Relationships>)"},
      {"xl/comments1.xml",
       R"(<comments xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><authors><author>李四</author></authors>)"
       R"(<commentList><comment ref="A1" authorId="0"><text><t>注 note</t></text></comment></commentList></comments>)"}};
  Workbook& wb = Open("letter-case.xlsx", book.Zip());
  Worksheet& ws = Sheet(wb);
  EXPECT_EQ(ws.Range("A1").Value(), vb::Variant(" 甲 text"));
  ASSERT_EQ(ws.CommentMap().count({1, 1}), 1u);
  EXPECT_EQ(ws.CommentMap().at({1, 1}).text, "注 note");
  const std::string seen = SavedAndRead(wb, "openpyxl_carried.py", "describe");
  EXPECT_NE(seen.find("comment A1 '注 note'\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("values [[' 甲 text'], [None], [None]]\n"), std::string::npos) << seen;
}

// A shared string whose plain text stands ahead of its runs keeps both, the runs' fonts on their
// own characters; so does a comment's text.
TEST_F(XlsxDialectTest, PlainTextAheadOfRunsIsKept) {
  ASSERT_TRUE(xltest::HaveOpenpyxl()) << "python3-openpyxl is missing (scripts/deps.sh installs it)";
  HandBook book;
  book.strings =
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<si><t xml:space="preserve">前 </t><r><rPr><b/><sz val="11"/><color rgb="FFFF0000"/><rFont val="宋体"/></rPr><t>粗</t></r>)"
      R"(<r><t xml:space="preserve"> 尾 </t></r></si></sst>)";
  book.sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>)";
  book.extra = {
      {"xl/worksheets/_rels/sheet1.xml.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="../comments1.xml"/>)"
       R"(</Relationships>)"},
      {"xl/comments1.xml",
       R"(<comments xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><authors><author>李四</author></authors>)"
       R"(<commentList><comment ref="A1" authorId="0"><text><t>李四:</t><r><rPr><b/></rPr><t>注</t></r></text></comment>)"
       R"(</commentList></comments>)"}};
  Workbook& wb = Open("plain-and-runs.xlsx", book.Zip());
  Worksheet& ws = Sheet(wb);
  EXPECT_EQ(ws.Range("A1").Value(), vb::Variant("前 粗 尾 "));
  const CharacterRuns* runs = ws.Store().Runs(1, 1);
  ASSERT_NE(runs, nullptr);
  ASSERT_EQ(runs->size(), 1u);
  EXPECT_EQ((*runs)[0].start, 2u);
  EXPECT_EQ((*runs)[0].length, 1u);
  EXPECT_EQ((*runs)[0].font.bold, true);
  EXPECT_EQ(ws.CommentMap().at({1, 1}).text, "李四:注");
  const std::string seen = SavedAndRead(wb, "openpyxl_rich_text.py", "read");
  EXPECT_EQ(seen, "A1\t前 粗 尾 \t前 |粗,FFFF0000,1,0,,11| 尾 \n");
}

// A shared strings part that cannot be read whole (entities that refer to each other, a reference
// to no entity, an end cut off, a part the package lacks) refuses the file, named: opening it
// without its texts would blank every text cell.
TEST_F(XlsxDialectTest, SharedStringsThatCannotBeReadRefuseTheFile) {
  const std::string head = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
  const struct {
    const char* name;
    std::string strings;
  } cases[] = {
      {"entity-loop.xlsx", R"(<!DOCTYPE sst [<!ENTITY a "&b;"><!ENTITY b "&a;">]>)" + head +
                               "<si><t>甲 text</t></si><si><t>&a;</t></si></sst>"},
      {"unknown-entity.xlsx", head + "<si><t>甲 text</t></si><si><t>&nbsp;</t></si></sst>"},
      {"cut-off.xlsx", head + "<si><t>甲 text</t></si><si><t>"},
      {"missing.xlsx", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HandBook book;
    book.strings = c.strings;
    if (c.strings.empty()) book.stringsName.clear();
    ExpectRefused(c.name, book.Zip(), "xl/sharedStrings.xml");
  }
}

// Reading by the central directory still checks every part against its checksum: a changed byte
// in a part read whole or in chunks, deflated or stored, refuses the file, named.
TEST_F(XlsxDialectTest, DamagedPartsOfZipsWithDataDescriptorsAreRefused) {
  for (ZipShape shape : {ZipShape::kDescriptor, ZipShape::kDescriptorUnflagged, ZipShape::kLyingLocalSizes}) {
    for (const char* part : {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
      for (bool stored : {false, true}) {
        SCOPED_TRACE(std::string(part) + " in shape " + std::to_string(static_cast<int>(shape)) +
                     (stored ? " stored" : " deflated"));
        std::vector<xltest::HandPart> parts = HandBook().Parts();
        for (xltest::HandPart& p : parts) p.stored = stored;
        ExpectRefused("damaged.xlsx", xltest::ZipOf(parts, shape, part), part);
      }
    }
  }
}

}  // namespace
}  // namespace xl

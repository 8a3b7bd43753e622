// Packages damaged or made to harm, opened and saved by the host: a styles part that cannot be read
// refuses the file as the shared strings do, comments, a drawing, a table, a picture or a link that
// cannot be read are left out and named, two entries of one name are refused, and an element nested
// deeper than a stack allows is carried through a save in time that follows its size. Honest parts
// that compress far better than most (a picture of one colour, texts repeated) open and are saved.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/xl/files/package/xlsx_zip.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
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

class XlsxDamagedTest : public ::testing::Test {
 protected:
  XlsxDamagedTest() {
    app_.SetMessageHook([this](const std::string& text) { messages_.push_back(text); });
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path file = machine_.Root() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file;
  }
  void ExpectRefused(const std::string& name, const std::string& bytes, const std::string& part = "") {
    xltest::ExpectOpenRefused(app_, Write(name, bytes), part);
  }
  // Opens the package, which must open with the one notice naming part as left out.
  Workbook& OpenLeavingOut(const std::string& name, const std::string& bytes, const std::string& part) {
    messages_.clear();
    Workbook& wb = app_.Workbooks().Open(Write(name, bytes));
    EXPECT_EQ(messages_, std::vector<std::string>{"文件\"" + name + "\"中有无法读取的部件，已将其删除，其余内容均已打开。\n"
                                                  "已删除的部件: /" + part});
    return wb;
  }

  qortest::TempMachine machine_;
  Application app_;
  std::vector<std::string> messages_;
};

constexpr const char* kSheetRels = "xl/worksheets/_rels/sheet1.xml.rels";

// The book with a styles part (B1 dated), a comment on B1 and a drawing, each part as given.
HandBook BookWithParts(const std::string& styles, const std::string& comments, const std::string& drawing) {
  HandBook book;
  book.workbookRels.insert(book.workbookRels.find("</Relationships>"),
                           R"(<Relationship Id="rId3" Type=")" + std::string(xltest::kRelationshipTypes) +
                               R"(styles" Target="styles.xml"/>)");
  book.extra.push_back({"xl/styles.xml", styles});
  book.sheet.replace(book.sheet.find("<c r=\"B1\""), 9, "<c r=\"B1\" s=\"1\"");
  std::string rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                     R"(<Relationship Id="rId1" Type=")" + std::string(xltest::kRelationshipTypes) +
                     R"(comments" Target="../comments1.xml"/><Relationship Id="rId2" Type=")" +
                     xltest::kRelationshipTypes + R"(drawing" Target="../drawings/drawing1.xml"/></Relationships>)";
  book.extra.push_back({kSheetRels, rels});
  book.extra.push_back({"xl/comments1.xml", comments});
  book.extra.push_back({"xl/drawings/drawing1.xml", drawing});
  book.sheet.replace(book.sheet.find("</worksheet>"), 0,
                     R"(<drawing xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" r:id="rId2"/>)");
  return book;
}

const std::string kStyles =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy-mm-dd"/></numFmts>)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
    R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders>)"
    R"(<cellXfs count="2"><xf/><xf numFmtId="164"/></cellXfs></styleSheet>)";
const std::string kComments =
    R"(<comments xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><authors><author>李四</author></authors>)"
    R"(<commentList><comment ref="B1" authorId="0"><text><t>注 note</t></text></comment></commentList></comments>)";
const std::string kDrawing =
    R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" )"
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><xdr:oneCellAnchor>)"
    R"(<xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>)"
    R"(<xdr:ext cx="952500" cy="952500"/><xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="2" name="Box 1"/>)"
    R"(<xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:sp>)"
    R"(<xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>)";

// A styles part that cannot be read refuses the file, named: opened without it, the workbook would
// lose its formats on its next save. A comments or drawing part that cannot be read is left out and
// named, the other kept. A part whose sizes the central directory misstates is no better than one
// cut short; nothing is allocated from a size the file cannot hold.
TEST_F(XlsxDamagedTest, DamagedStylesRefuseTheFileAndDamagedCommentsOrDrawingsAreLeftOut) {
  {
    Workbook& wb = app_.Workbooks().Open(Write("whole.xlsx", BookWithParts(kStyles, kComments, kDrawing).Zip()));
    Worksheet& ws = dynamic_cast<Worksheet&>(wb.SheetAt(1));
    EXPECT_EQ(ws.Range("B1").NumberFormat(), vb::Variant("yyyy-mm-dd"));
    EXPECT_EQ(ws.CommentMap().count({1, 2}), 1u);
    ASSERT_NE(ws.Carried(), nullptr);
    EXPECT_EQ(ws.Carried()->drawingAnchors.size(), 1u);
    wb.Close(false);
  }
  const char* parts[] = {"xl/styles.xml", "xl/comments1.xml", "xl/drawings/drawing1.xml"};
  // What opens of the book with the part damaged: the styles refuse it, the others leave the sheet
  // without them alone.
  const auto expect = [&](const char* part, const std::string& name, const std::string& bytes) {
    if (part == std::string("xl/styles.xml")) return ExpectRefused(name, bytes, part);
    Workbook& wb = OpenLeavingOut(name, bytes, part);
    Worksheet& ws = dynamic_cast<Worksheet&>(wb.SheetAt(1));
    EXPECT_EQ(ws.Range("B1").Value2(), vb::Variant(42.0));
    EXPECT_EQ(ws.CommentMap().size(), part == std::string("xl/comments1.xml") ? 0u : 1u);
    EXPECT_EQ(ws.Carried() ? ws.Carried()->drawingAnchors.size() : 0u, part == std::string("xl/drawings/drawing1.xml") ? 0u : 1u);
    wb.Close(false);
  };
  // Each way of damage changes the entries of the part.
  const std::vector<std::pair<const char*, std::function<void(qortest::ZipEntry&)>>> damages = {
      {"cut short", [](qortest::ZipEntry& e) { e.data.resize(e.data.size() / 2); }},
      {"declaring more than it holds", [](qortest::ZipEntry& e) { e.size += 100; }},
      {"declaring less than it holds", [](qortest::ZipEntry& e) { e.size -= 10; }},
      {"declaring more than the file holds", [](qortest::ZipEntry& e) { e.size = std::uint64_t{60} << 20; }},
  };
  // The most the peak memory grew over one open of a part that claims more than the file holds
  // (measured open by open: the sanitizer build keeps freed memory a while).
  long grown = 0;
  for (const char* part : parts) {
    // Bad XML: the end of the part cut off, a tag left open, a bare "&" only a lenient parser takes.
    for (const std::string& broken : {std::string("cut"), std::string("open"), std::string("ampersand")}) {
      SCOPED_TRACE(std::string(part) + " " + broken);
      std::string styles = kStyles, comments = kComments, drawing = kDrawing;
      std::string& xml = part == std::string("xl/styles.xml") ? styles
                         : part == std::string("xl/comments1.xml") ? comments : drawing;
      if (broken == "cut") xml.resize(xml.size() / 2);
      else if (broken == "open") xml.insert(xml.find('>') + 1, "<open>");
      else xml.insert(xml.rfind("</"), "R&D");
      expect(part, "bad-xml.xlsx", BookWithParts(styles, comments, drawing).Zip());
    }
    for (const auto& [what, damage] : damages) {
      SCOPED_TRACE(std::string(part) + " " + what);
      std::vector<qortest::ZipEntry> entries;
      for (const xltest::HandPart& p : BookWithParts(kStyles, kComments, kDrawing).Parts()) {
        entries.push_back(qortest::DeflatedEntry(p.name, p.content));
        if (p.name == part) damage(entries.back());
      }
      rusage before{};
      getrusage(RUSAGE_SELF, &before);
      expect(part, "misstated.xlsx", qortest::ZipArchive(entries));
      rusage after{};
      getrusage(RUSAGE_SELF, &after);
      if (what == std::string("declaring more than the file holds"))
        grown = std::max(grown, after.ru_maxrss - before.ru_maxrss);
    }
  }
  EXPECT_LT(grown, 48 * 1024) << "room was made for a size the file cannot hold";
}

// A workbook linking to two others, "[1]" keeping 5 for A1 of its sheet "Sheet1", "[2]" 7 for B2
// of "Data"; link is the second link's part as given ("" leaves it out of the package).
HandBook TwoLinksBook(const std::string& link) {
  HandBook book;
  const std::string type = "application/vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml";
  book.types.insert(book.types.find("</Types>"), R"(<Override PartName="/xl/externalLinks/externalLink1.xml" ContentType=")" +
                                                     type + R"("/><Override PartName="/xl/externalLinks/externalLink2.xml" ContentType=")" +
                                                     type + R"("/>)");
  book.workbook.insert(book.workbook.find("</workbook>"),
                       R"(<externalReferences><externalReference r:id="rId8"/><externalReference r:id="rId9"/></externalReferences>)");
  book.workbookRels.insert(book.workbookRels.find("</Relationships>"),
                           R"(<Relationship Id="rId8" Type=")" + std::string(xltest::kRelationshipTypes) +
                               R"(externalLink" Target="externalLinks/externalLink1.xml"/><Relationship Id="rId9" Type=")" +
                               xltest::kRelationshipTypes + R"(externalLink" Target="externalLinks/externalLink2.xml"/>)");
  book.sheet.replace(book.sheet.find("</row>"), 0,
                     R"(<c r="C1"><f>[1]Sheet1!A1</f><v>5</v></c><c r="D1"><f>[2]Data!B2</f><v>7</v></c>)");
  const auto linkPart = [](const char* sheet, const char* cell, const char* value) {
    return std::string(R"(<externalLink xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                       R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><externalBook r:id="rId1">)"
                       R"(<sheetNames><sheetName val=")") + sheet + R"("/></sheetNames><sheetDataSet><sheetData sheetId="0">)"
                       R"(<row r="1"><cell r=")" + cell + R"("><v>)" + value + "</v></cell></row></sheetData></sheetDataSet></externalBook></externalLink>";
  };
  const auto linkRels = [](const char* target) {
    return R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
           std::string(xltest::kRelationshipTypes) + R"(externalLinkPath" Target=")" + target + R"(" TargetMode="External"/></Relationships>)";
  };
  book.extra = {{"xl/externalLinks/externalLink1.xml", linkPart("Sheet1", "A1", "5")},
                {"xl/externalLinks/_rels/externalLink1.xml.rels", linkRels("first.xlsx")},
                {"xl/externalLinks/_rels/externalLink2.xml.rels", linkRels("second.xlsx")}};
  if (!link.empty()) book.extra.push_back({"xl/externalLinks/externalLink2.xml", link == "sound" ? linkPart("Data", "B2", "7") : link});
  return book;
}

// The links saved keep their numbers: "[2]" still names the second workbook, as openpyxl reads it.
// A link part that cannot be read is left out and named, and keeps its place in the list as a link
// to the same workbook without values: the sound link keeps its number and its value, a formula
// reading the one left out finds none. One missing while the list names it beside a sound one
// refuses the workbook, named: dropped, the list would number the links after it wrongly.
TEST_F(XlsxDamagedTest, ALinkThatCannotBeReadIsLeftOutAndEveryLinkKeepsItsNumber) {
  Workbook& wb = app_.Workbooks().Open(Write("links.xlsx", TwoLinksBook("sound").Zip()));
  Worksheet& ws = dynamic_cast<Worksheet&>(wb.SheetAt(1));
  ws.Range("E1").SetFormula(vb::Variant("=[2]Data!B2*2+[1]Sheet1!A1"));
  wb.Calculate();
  EXPECT_EQ(ws.Range("E1").Value(), vb::Variant(19.0));
  const fs::path saved = machine_.Root() / "links-saved.xlsx";
  wb.SaveAs(saved);
  wb.Close(false);
  // Both links are listed and kept, and openpyxl reads the formulas as the file wrote them.
  const auto expectTwoLinks = [](const fs::path& file) {
    const std::string book = xltest::Part(file, "xl/workbook.xml");
    const std::size_t first = book.find("<externalReference ");
    EXPECT_NE(book.find("<externalReference ", first + 1), std::string::npos) << book;
    EXPECT_EQ(xltest::PartCount(file, "xl/externalLinks/externalLink"), 2);
    ASSERT_TRUE(xltest::HaveOpenpyxl());
    std::string seen;
    EXPECT_TRUE(xltest::RunOpenpyxl("read", file, seen)) << seen;
    EXPECT_NE(seen.find("Sheet1\tD1\tf\t=[2]Data!B2\t"), std::string::npos) << seen;
  };
  expectTwoLinks(saved);
  Workbook& again = app_.Workbooks().Open(saved);
  again.Calculate();
  EXPECT_EQ(dynamic_cast<Worksheet&>(again.SheetAt(1)).Range("E1").Value(), vb::Variant(19.0));
  again.Close(false);

  for (const std::string& link : {std::string("this is no link"), std::string("<externalLink>")}) {
    SCOPED_TRACE(link);
    Workbook& damaged = OpenLeavingOut("damaged-link.xlsx", TwoLinksBook(link).Zip(), "xl/externalLinks/externalLink2.xml");
    Worksheet& sheet = dynamic_cast<Worksheet&>(damaged.SheetAt(1));
    sheet.Range("E1").SetFormula(vb::Variant("=[1]Sheet1!A1"));
    sheet.Range("F1").SetFormula(vb::Variant("=[2]Data!B2"));
    damaged.Calculate();
    EXPECT_EQ(sheet.Range("E1").Value(), vb::Variant(5.0));
    EXPECT_TRUE(sheet.Range("F1").Value().IsError());
    const fs::path left = machine_.Root() / "damaged-link-saved.xlsx";
    damaged.SaveAs(left);
    damaged.Close(false);
    expectTwoLinks(left);
    EXPECT_NE(xltest::Part(left, "xl/_rels/workbook.xml.rels").find("externalLink2.xml"), std::string::npos);
  }
  ExpectRefused("missing-link.xlsx", TwoLinksBook("").Zip(), "xl/externalLinks/externalLink2.xml");
}

// A table whose part cannot be read as a table (cut short, or of another namespace) is left out and
// named: the sheet keeps its cells and lists no table, and the saved sheet names none.
TEST_F(XlsxDamagedTest, ATableThatCannotBeReadIsLeftOut) {
  for (const std::string& table : {std::string("<table"), std::string("<table xmlns=\"x\"/>")}) {
    SCOPED_TRACE(table);
    HandBook book = xltest::PrefixedBook();
    for (xltest::HandPart& p : book.extra)
      if (p.name == "xl/tables/table1.xml") p.content = table;
    Workbook& wb = OpenLeavingOut("damaged-table.xlsx", book.Zip(), "xl/tables/table1.xml");
    Worksheet& ws = dynamic_cast<Worksheet&>(wb.SheetAt(1));
    EXPECT_TRUE(ws.ListObjectList().empty());
    EXPECT_EQ(ws.Range("A1").Value(), vb::Variant("甲 text"));
    const fs::path saved = machine_.Root() / "damaged-table-saved.xlsx";
    wb.SaveAs(saved);
    wb.Close(false);
    EXPECT_EQ(xltest::Part(saved, "xl/worksheets/sheet1.xml").find("tablePart"), std::string::npos);
    EXPECT_EQ(xltest::PartCount(saved, "xl/tables/"), 0);
  }
  Workbook& wb = app_.Workbooks().Open(Write("table.xlsx", xltest::PrefixedBook().Zip()));
  EXPECT_EQ(dynamic_cast<Worksheet&>(wb.SheetAt(1)).ListObjectList().size(), 1u);
}

// A workbook with two pivot caches, the second one's part as given.
HandBook TwoPivotCachesBook(const std::string& second) {
  HandBook book;
  const auto cache = [](const char* field) {
    return std::string(R"(<pivotCacheDefinition xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                       R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" refreshOnLoad="1">)"
                       R"(<cacheSource type="worksheet"><worksheetSource ref="A1:B1" sheet="Sheet1"/></cacheSource>)"
                       R"(<cacheFields count="1"><cacheField name=")") + field + R"(" numFmtId="0"><sharedItems/></cacheField></cacheFields></pivotCacheDefinition>)";
  };
  const std::string type = "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheDefinition+xml";
  book.types.insert(book.types.find("</Types>"), R"(<Override PartName="/xl/pivotCache/pivotCacheDefinition1.xml" ContentType=")" +
                                                     type + R"("/><Override PartName="/xl/pivotCache/pivotCacheDefinition2.xml" ContentType=")" +
                                                     type + R"("/>)");
  book.workbook.insert(book.workbook.find("</workbook>"),
                       R"(<pivotCaches><pivotCache cacheId="1" r:id="rId5"/><pivotCache cacheId="2" r:id="rId6"/></pivotCaches>)");
  book.workbookRels.insert(book.workbookRels.find("</Relationships>"),
                           R"(<Relationship Id="rId5" Type=")" + std::string(xltest::kRelationshipTypes) +
                               R"(pivotCacheDefinition" Target="pivotCache/pivotCacheDefinition1.xml"/><Relationship Id="rId6" Type=")" +
                               xltest::kRelationshipTypes + R"(pivotCacheDefinition" Target="pivotCache/pivotCacheDefinition2.xml"/>)");
  book.extra = {{"xl/pivotCache/pivotCacheDefinition1.xml", cache("first")},
                {"xl/pivotCache/pivotCacheDefinition2.xml", second.empty() ? cache("second") : second}};
  return book;
}

// A list of parts the workbook part keeps (its pivot caches) loses the entry of a part left out and
// keeps the others, each with its part; the saved workbook names no part it lacks.
TEST_F(XlsxDamagedTest, AListLosesTheEntryOfAPartLeftOutAndKeepsTheOthers) {
  const auto saved = [&](Workbook& wb, const std::string& name) {
    const fs::path file = machine_.Root() / name;
    wb.SaveAs(file);
    wb.Close(false);
    return file;
  };
  const fs::path whole = saved(app_.Workbooks().Open(Write("caches.xlsx", TwoPivotCachesBook("").Zip())), "caches-saved.xlsx");
  EXPECT_EQ(xltest::PartCount(whole, "xl/pivotCache/"), 2);
  const fs::path left = saved(OpenLeavingOut("cut-cache.xlsx", TwoPivotCachesBook("<pivotCacheDefinition").Zip(),
                                             "xl/pivotCache/pivotCacheDefinition2.xml"),
                              "cut-cache-saved.xlsx");
  const std::string book = xltest::Part(left, "xl/workbook.xml");
  EXPECT_NE(book.find(R"(<pivotCache cacheId="1")"), std::string::npos) << book;
  EXPECT_EQ(book.find(R"(cacheId="2")"), std::string::npos) << book;
  EXPECT_EQ(xltest::PartCount(left, "xl/pivotCache/"), 1);
  const std::string rels = xltest::Part(left, "xl/_rels/workbook.xml.rels");
  const std::size_t cacheRel = rels.find("pivotCacheDefinition\" Target=\"");
  ASSERT_NE(cacheRel, std::string::npos) << rels;
  EXPECT_EQ(rels.find("pivotCacheDefinition\" Target=\"", cacheRel + 1), std::string::npos) << rels;
}

// Two entries of one name, or of names that differ only in letter case, refuse the package: this
// program would read one of them and other programs the other.
TEST_F(XlsxDamagedTest, TwoEntriesOfOneNameRefuseThePackage) {
  const HandBook book;
  const struct {
    const char* what;
    std::string name;
  } cases[] = {{"the same name", "xl/worksheets/sheet1.xml"},
               {"in another letter case", "xl/Worksheets/Sheet1.XML"},
               {"a second workbook part", "XL/workbook.xml"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<xltest::HandPart> parts = book.Parts();
    std::string other = book.sheet;
    other.replace(other.find("42"), 2, "43");
    parts.push_back({c.name, c.name == "XL/workbook.xml" ? book.workbook : other});
    ExpectRefused("twice.xlsx", xltest::ZipOf(parts));
  }
}

// A part that would take memory far beyond its compressed size (a shared-strings part of empty
// strings, packed a thousand to one) refuses the file; a part of real texts of that many strings
// opens.
TEST_F(XlsxDamagedTest, PartsThatTakeMemoryFarBeyondTheirSizeRefuseTheFile) {
  std::string empties = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>甲 text</t></si>)";
  for (int i = 0; i < 6'000'000; ++i) empties += "<si><t/></si>";
  empties += "</sst>";
  HandBook bomb;
  bomb.strings = empties;
  std::string().swap(empties);
  const std::string bytes = bomb.Zip();
  ASSERT_LT(bytes.size(), std::size_t{200} << 10);
  ExpectRefused("empties.xlsx", bytes, "xl/sharedStrings.xml");

  std::string texts = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>甲 text</t></si>)";
  for (int i = 0; i < 200'000; ++i) texts += "<si><t>" + std::to_string(i * 7919 % 1000003) + " 号</t></si>";
  texts += "</sst>";
  HandBook real;
  real.strings = texts;
  Workbook& wb = app_.Workbooks().Open(Write("texts.xlsx", real.Zip()));
  EXPECT_EQ(dynamic_cast<Worksheet&>(wb.SheetAt(1)).Range("A1").Value(), vb::Variant("甲 text"));
}

// The nesting of an element inside a carried part: deep enough to end a process that walked it
// by recursion.
std::string Nested(int depth) {
  std::string xml;
  xml.reserve(static_cast<std::size_t>(depth) * 7 + 64);
  for (int i = 0; i < depth; ++i) xml += "<a>";
  xml += R"(<b xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" r:id="rId5"/>)";
  for (int i = 0; i < depth; ++i) xml += "</a>";
  return xml;
}

// An element nested 60,000 deep in the extension lists of a sheet and of the workbook opens,
// saves and reads back whole.
TEST_F(XlsxDamagedTest, AnElementNestedDeepInACarriedPartIsSaved) {
  constexpr int kDepth = 60000;
  HandBook book;
  const std::string ext = R"(<extLst><ext uri="{0A1B2C3D-0000-4000-8000-000000000001}">)" + Nested(kDepth) + "</ext></extLst>";
  book.sheet.replace(book.sheet.find("</worksheet>"), 0, ext);
  book.workbook.replace(book.workbook.find("</workbook>"), 0, ext);
  Workbook& wb = app_.Workbooks().Open(Write("deep.xlsx", book.Zip()));
  const fs::path saved = machine_.Root() / "deep-saved.xlsx";
  wb.SaveAs(saved);
  wb.Close(false);
  for (const char* part : {"xl/worksheets/sheet1.xml", "xl/workbook.xml"}) {
    const std::string xml = xltest::Part(saved, part);
    std::size_t count = 0;
    for (std::size_t at = 0; (at = xml.find("<a>", at)) != std::string::npos; ++at) ++count;
    EXPECT_EQ(count, static_cast<std::size_t>(kDepth)) << part;
  }
  Workbook& again = app_.Workbooks().Open(saved);
  EXPECT_EQ(dynamic_cast<Worksheet&>(again.SheetAt(1)).Range("B1").Value(), vb::Variant(42.0));
}

// A picture of one colour as a BMP file (32 bits a pixel): its headers, and its pixels in bands of
// 64 rows, each band the same.
struct Bitmap {
  std::string head, band;
  std::uint64_t bands = 0;
  std::uint64_t Size() const { return head.size() + band.size() * bands; }
};
Bitmap OneColourBitmap(std::uint32_t width, std::uint32_t bands) {
  auto put = [](std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const std::uint32_t height = bands * 64, pixels = width * height * 4;
  Bitmap b;
  b.head = "BM";
  put(b.head, 54 + std::uint64_t{pixels}, 4), put(b.head, 0, 4), put(b.head, 54, 4);
  put(b.head, 40, 4), put(b.head, width, 4), put(b.head, height, 4), put(b.head, 1, 2), put(b.head, 32, 2);
  put(b.head, 0, 4), put(b.head, pixels, 4), put(b.head, 2835, 4), put(b.head, 2835, 4), put(b.head, 0, 8);
  for (std::uint32_t i = 0; i < width * 64; ++i) b.band += std::string("\x40\x80\xC0\x00", 4);
  b.bands = bands;
  return b;
}

// The book with a picture in its drawing (xl/media/image1.bmp), the picture's locks holding locks.
HandBook BookWithPicture(const std::string& locks) {
  const std::string drawing =
      R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" )"
      R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<xdr:oneCellAnchor><xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>)"
      R"(<xdr:ext cx="952500" cy="952500"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name="Picture 1"/><xdr:cNvPicPr>)"
      R"(<a:picLocks noChangeAspect="1">)" + locks + R"(</a:picLocks></xdr:cNvPicPr></xdr:nvPicPr>)"
      R"(<xdr:blipFill><a:blip r:embed="rId1"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>)"
      R"(<xdr:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>)";
  HandBook book = BookWithParts(kStyles, kComments, drawing);
  book.types.insert(book.types.find("</Types>"), R"(<Default Extension="bmp" ContentType="image/bmp"/>)");
  book.extra.push_back({"xl/drawings/_rels/drawing1.xml.rels",
                        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                        R"(<Relationship Id="rId1" Type=")" + std::string(xltest::kRelationshipTypes) +
                            R"(image" Target="../media/image1.bmp"/></Relationships>)"});
  return book;
}

// The zip of a book's parts with one more part given as an entry.
std::string ZipWith(const HandBook& book, const qortest::ZipEntry& entry) {
  std::vector<qortest::ZipEntry> entries;
  for (const xltest::HandPart& p : book.Parts()) entries.push_back(qortest::DeflatedEntry(p.name, p.content));
  entries.push_back(entry);
  return qortest::ZipArchive(entries);
}

const Picture* FirstPicture(Workbook& wb) {
  for (const auto& shape : dynamic_cast<Worksheet&>(wb.SheetAt(1)).Shapes())
    if (const auto* picture = dynamic_cast<const Picture*>(shape.get())) return picture;
  return nullptr;
}

// A picture of 65 MiB of one colour, which deflate packs some 1,000 to 1, is held as it is, never
// parsed: it opens and is saved whole. A picture part that cannot be read is left out and named,
// and the picture with it.
TEST_F(XlsxDamagedTest, AHighlyCompressiblePictureOpensAndOneThatCannotBeReadIsLeftOut) {
  const Bitmap bitmap = OneColourBitmap(4096, 65);
  ASSERT_GT(bitmap.Size(), std::uint64_t{64} << 20);
  const HandBook book = BookWithPicture("");
  const qortest::ZipEntry picture = qortest::RepeatedEntry("xl/media/image1.bmp", bitmap.head, bitmap.band, bitmap.bands, "");
  const std::string bytes = ZipWith(book, picture);
  ASSERT_LT(bytes.size(), bitmap.Size() / 200);
  Workbook& wb = app_.Workbooks().Open(Write("large-picture.xlsx", bytes));
  const Picture* read = FirstPicture(wb);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->bytes.size(), bitmap.Size());
  EXPECT_EQ(read->pixelWidth, 4096);
  const fs::path saved = machine_.Root() / "large-picture-saved.xlsx";
  wb.SaveAs(saved);
  wb.Close(false);
  Workbook& again = app_.Workbooks().Open(saved);
  ASSERT_NE(FirstPicture(again), nullptr);
  EXPECT_EQ(FirstPicture(again)->bytes.size(), bitmap.Size());
  again.Close(false);
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  std::string seen;
  EXPECT_TRUE(xltest::RunOpenpyxl("pictures", saved, seen)) << seen;
  EXPECT_NE(seen.find("Sheet1\t3\t1\t"), std::string::npos) << seen;

  qortest::ZipEntry damaged = qortest::DeflatedEntry("xl/media/image1.bmp", bitmap.head + bitmap.band);
  damaged.data[damaged.data.size() / 2] ^= 0x55;
  Workbook& left = OpenLeavingOut("damaged-picture.xlsx", ZipWith(book, damaged), "xl/media/image1.bmp");
  EXPECT_EQ(FirstPicture(left), nullptr);
  EXPECT_EQ(dynamic_cast<Worksheet&>(left.SheetAt(1)).CommentMap().size(), 1u);
}

// A sound shared-strings part of 2.7 million strings, one text repeated as some programs write
// them (LibreOffice opens it), is charged what its table holds and opens; its texts are saved.
TEST_F(XlsxDamagedTest, MillionsOfRepeatedSharedStringsOpen) {
  constexpr int kBand = 1000, kBands = 2700;
  std::string band;
  for (int i = 0; i < kBand; ++i) band += "<si><t>乙</t></si>";
  const std::string head = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>甲 text</t></si>)";
  HandBook book;
  book.sheet.replace(book.sheet.find("</row>"), 0, R"(<c r="C1" t="s"><v>2700001</v></c><c r="D1" t="s"><v>5</v></c>)");
  book.stringsName.clear();  // the table is the entry made here
  const std::string bytes = ZipWith(book, qortest::RepeatedEntry("xl/sharedStrings.xml", head, band, kBands,
                                                                 "<si><t>末 last</t></si></sst>"));
  ASSERT_LT(bytes.size(), std::size_t{1} << 20);
  Workbook& wb = app_.Workbooks().Open(Write("repeated.xlsx", bytes));
  Worksheet& ws = dynamic_cast<Worksheet&>(wb.SheetAt(1));
  EXPECT_EQ(ws.Range("A1").Value(), vb::Variant("甲 text"));
  EXPECT_EQ(ws.Range("C1").Value(), vb::Variant("末 last"));
  EXPECT_EQ(ws.Range("D1").Value(), vb::Variant("乙"));
  const fs::path saved = machine_.Root() / "repeated-saved.xlsx";
  wb.SaveAs(saved);
  ASSERT_TRUE(xltest::HaveOpenpyxl());
  std::string seen;
  EXPECT_TRUE(xltest::RunOpenpyxl("read", saved, seen)) << seen;
  EXPECT_NE(seen.find("Sheet1\tC1\ts\t末 last\t"), std::string::npos) << seen;
}

// A child of a picture's locks nested 100,000 deep (a few kilobytes of package) opens in about the
// time the same children side by side take, as every part read by nesting does, and is saved whole.
TEST_F(XlsxDamagedTest, AChildNestedDeepUnderThePictureLocksOpensInTimeItsSizeTakes) {
  constexpr int kDepth = 100000;
  std::string nested = "<a:extLst>", sideBySide = "<a:extLst>";
  for (int i = 0; i < kDepth; ++i) nested += "<a:ext>", sideBySide += "<a:ext></a:ext>";
  for (int i = 0; i < kDepth; ++i) nested += "</a:ext>";
  nested += "</a:extLst>", sideBySide += "</a:extLst>";
  const Bitmap bitmap = OneColourBitmap(1, 1);
  const auto book = [&](const std::string& name, const std::string& locks) {
    return Write(name, ZipWith(BookWithPicture(locks), qortest::RepeatedEntry("xl/media/image1.bmp", bitmap.head,
                                                                              bitmap.band, 1, "")));
  };
  const auto openAndSave = [](const fs::path& file, const fs::path& saved) {
    return [=]() -> std::string {
      Application app;
      Workbook& wb = app.Workbooks().Open(file);
      if (!FirstPicture(wb)) return "the picture is gone";
      wb.SaveAs(saved);
      return "";
    };
  };
  const fs::path saved = machine_.Root() / "deep-locks-saved.xlsx";
  EXPECT_EQ(qortest::RunWithinTimesItsPeer(
                openAndSave(book("wide-locks.xlsx", sideBySide), machine_.Root() / "wide-locks-saved.xlsx"),
                openAndSave(book("deep-locks.xlsx", nested), saved)),
            "");
  const std::string xml = xltest::Part(saved, "xl/drawings/drawing1.xml");
  std::size_t count = 0;  // the innermost element is written empty
  for (std::size_t at = 0; (at = xml.find("<a:ext", at)) != std::string::npos; ++at)
    count += xml.compare(at, 7, "<a:ext>") == 0 || xml.compare(at, 8, "<a:ext/>") == 0;
  EXPECT_EQ(count, static_cast<std::size_t>(kDepth));
}

// Elements nested 250,000 deep in the extension lists of the workbook and the sheet, each binding a
// prefix to the main namespace while their names use another one bound at the root: every name is
// looked up at once, not among all the bindings around it, so the workbook opens in about the time
// the same elements side by side take, and is saved whole.
TEST_F(XlsxDamagedTest, NamesUnderDeeplyNestedPrefixBindingsAreReadInTimeTheirSizeTakes) {
  constexpr int kDepth = 250000;
  const std::string open = "<y:e xmlns:x=\"" + std::string(xltest::kMainNs) + "\">";
  const auto book = [&](const std::string& name, bool deep) {
    std::string elements = R"(<extLst><ext uri="{0A1B2C3D-0000-4000-8000-000000000002}">)";
    elements.reserve(kDepth * (open.size() + 6) + 64);
    for (int i = 0; i < kDepth; ++i) elements += deep ? open : open + "</y:e>";
    for (int i = 0; deep && i < kDepth; ++i) elements += "</y:e>";
    elements += "</ext></extLst>";
    HandBook hand;
    const std::string bound = std::string(" xmlns:y=\"") + xltest::kMainNs + "\"";
    hand.sheet.replace(hand.sheet.find("<worksheet ") + 10, 0, bound);
    hand.sheet.replace(hand.sheet.find("</worksheet>"), 0, elements);
    hand.workbook.replace(hand.workbook.find("<workbook ") + 9, 0, bound);
    hand.workbook.replace(hand.workbook.find("</workbook>"), 0, elements);
    return Write(name, hand.Zip());
  };
  const auto openAndSave = [](const fs::path& file, const fs::path& saved) {
    return [=]() -> std::string {
      Application app;
      Workbook& wb = app.Workbooks().Open(file);
      if (!(dynamic_cast<Worksheet&>(wb.SheetAt(1)).Range("B1").Value() == vb::Variant(42.0))) return "B1 is not read";
      wb.SaveAs(saved);
      return "";
    };
  };
  const fs::path saved = machine_.Root() / "deep-prefixes-saved.xlsx";
  EXPECT_EQ(qortest::RunWithinTimesItsPeer(
                openAndSave(book("wide-prefixes.xlsx", false), machine_.Root() / "wide-prefixes-saved.xlsx"),
                openAndSave(book("deep-prefixes.xlsx", true), saved)),
            "");
  for (const char* part : {"xl/worksheets/sheet1.xml", "xl/workbook.xml"}) {
    const std::string xml = xltest::Part(saved, part);
    std::size_t count = 0;
    for (std::size_t at = 0; (at = xml.find("xmlns:x=", at)) != std::string::npos; ++at) ++count;
    EXPECT_EQ(count, static_cast<std::size_t>(kDepth)) << part;
  }
}

}  // namespace
}  // namespace xl

// Parts made to exhaust whatever reads them, and the honest workbooks beside them: a picture part
// named by many anchors and relationships is read once and held once, pictures that would hold more
// than the workbook may are refused, a large sound table of shared strings opens, and a link part
// listing a million sheets costs its formulas no more than a short one, and groups nested far
// deeper than any person nests them are read with no walk that goes as deep. Each is opened in a child
// process, so that a reader that did not hold would not take the tests with it.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/vb/convert.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "tests/platform/xl/hand_package.h"
#include "tests/platform/xl/xlsx_test_support.h"
#include "tests/support/cpu_bounded.h"
#include "tests/support/zip_writer.h"

namespace {

namespace fs = std::filesystem;
using xltest::HandBook;

constexpr long kMiB = 1 << 20;

// The head of a bitmap of 1024 × 2048 black pixels, whose 6 MB of pixels follow it.
constexpr std::uint32_t kBitmapRow = 1024 * 3, kBitmapHeight = 2048;
std::string BitmapHead() {
  std::string bmp = "BM";
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(54 + kBitmapRow * kBitmapHeight, 4), put(0, 4), put(54, 4), put(40, 4), put(1024, 4), put(kBitmapHeight, 4);
  put(1, 2), put(24, 2), put(0, 4), put(kBitmapRow * kBitmapHeight, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  return bmp;
}

// Sheet1 with a drawing of `anchors` pictures over `images` image parts (PictureZip adds them):
// anchor i names relationship i % relationships, relationship j the image j % images.
HandBook PictureBook(int anchors, int relationships, int images) {
  HandBook book;
  book.types.insert(book.types.find("<Override"), R"(<Default Extension="bmp" ContentType="image/bmp"/>)"
                                                  R"(<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>)");
  book.sheet.insert(book.sheet.find("</worksheet>"), R"(<drawing r:id="rIdD"/>)");
  book.sheet.replace(book.sheet.find("<worksheet "), 11,
                     R"(<worksheet xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )");
  std::string drawing =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)";
  for (int i = 0; i < anchors; ++i)
    drawing += R"(<xdr:oneCellAnchor><xdr:from><xdr:col>)" + std::to_string(i % 50) + R"(</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>)" +
               std::to_string(i / 50 * 3) + R"(</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="952500" cy="952500"/>)"
               R"(<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=")" + std::to_string(i + 2) + R"(" name="Picture )" + std::to_string(i + 1) +
               R"("/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed="rId)" + std::to_string(i % relationships) +
               R"("/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr>)"
               R"(</xdr:pic><xdr:clientData/></xdr:oneCellAnchor>)";
  drawing += "</xdr:wsDr>";
  std::string drawingRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  for (int j = 0; j < relationships; ++j)
    drawingRels += R"(<Relationship Id="rId)" + std::to_string(j) +
                   R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="../media/image)" +
                   std::to_string(j % images) + R"(.bmp"/>)";
  drawingRels += "</Relationships>";
  book.extra = {
      {"xl/worksheets/_rels/sheet1.xml.rels",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rIdD" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing" Target="../drawings/drawing1.xml"/></Relationships>)"},
      {"xl/drawings/drawing1.xml", drawing},
      {"xl/drawings/_rels/drawing1.xml.rels", drawingRels},
  };
  return book;
}

// The package of PictureBook with its images: each its own part of a black bitmap, which deflate
// packs about a thousand to one; image k ends in k bytes past the pixels, so that no two are alike.
std::string PictureZip(int anchors, int relationships, int images) {
  std::vector<qortest::ZipEntry> entries;
  for (const xltest::HandPart& p : PictureBook(anchors, relationships, images).Parts())
    entries.push_back(qortest::DeflatedEntry(p.name, p.content));
  const std::string rowBlock(kBitmapRow * 16, '\0');
  for (int k = 0; k < images; ++k)
    entries.push_back(qortest::RepeatedEntry("xl/media/image" + std::to_string(k) + ".bmp", BitmapHead(), rowBlock,
                                             kBitmapHeight / 16, std::string(static_cast<std::size_t>(k), '\x01')));
  return qortest::ZipArchive(entries, qortest::ZipShape::kPlain);
}

// The peak memory of this process so far, in MiB.
long PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

class XlsxHostilePartsTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& package) {
    const fs::path file = machine_.Root() / name;
    std::ofstream(file, std::ios::binary) << package;
    return file;
  }
  fs::path Write(const std::string& name, const HandBook& book) { return Write(name, book.Zip()); }
  qortest::TempMachine machine_;
};

// One picture shown by 200 or 2,000 anchors, named by one relationship or by one each: the image is
// read once, and every picture holds the same bytes. Opening takes what the image takes, once.
TEST_F(XlsxHostilePartsTest, APictureShownByManyAnchorsIsReadAndHeldOnce) {
  const struct {
    int anchors, relationships;
  } cases[] = {{200, 1}, {200, 200}, {2000, 2000}};
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.anchors) + " anchors, " + std::to_string(c.relationships) + " relationships";
    const fs::path file = Write("pictures.xlsx", PictureZip(c.anchors, c.relationships, 1));
    const qortest::ChildRun run = qortest::RunInChild(60, [&]() -> std::string {
      const long before = PeakMiB();
      xl::Application app;
      xl::Worksheet& sheet = app.Workbooks().Open(file).WorksheetAt(1);
      const long grown = PeakMiB() - before;
      if (grown > 200) return "took " + std::to_string(grown) + " MiB";
      if (static_cast<int>(sheet.Shapes().size()) != c.anchors) return std::to_string(sheet.Shapes().size()) + " pictures";
      const auto* first = dynamic_cast<const xl::Picture*>(sheet.Shapes().front().get());
      for (const auto& shape : sheet.Shapes()) {
        const auto* picture = dynamic_cast<const xl::Picture*>(shape.get());
        if (!picture || !picture->bytes.SameAs(first->bytes) || picture->bytes.size() < 5 * kMiB)
          return "a picture holds bytes of its own";
      }
      return "";
    });
    EXPECT_EQ(run.result, "") << what;
  }
}

// The targets of a relationships part's image relationships, one line each.
std::string ImageTargets(const std::string& rels) {
  std::string out;
  for (std::size_t at = 0; (at = rels.find("/image\" Target=\"", at)) != std::string::npos;) {
    at += std::strlen("/image\" Target=\"");
    out += rels.substr(at, rels.find('"', at) - at) + "\n";
  }
  return out;
}

// Two pictures on 200 anchors are saved as two image parts, which the drawing's relationships name
// (one for each), every anchor at its place; the save takes about what the images take, once.
TEST_F(XlsxHostilePartsTest, PicturesShownByManyAnchorsAreSavedOnce) {
  const fs::path file = Write("shown.xlsx", PictureZip(200, 200, 2));
  const fs::path saved = machine_.Root() / "saved-shown.xlsx";
  const qortest::ChildRun run = qortest::RunInChild(60, [&]() -> std::string {
    xl::Application app;
    xl::Workbook& wb = app.Workbooks().Open(file);
    std::vector<std::pair<double, double>> places;
    for (const auto& shape : wb.WorksheetAt(1).Shapes()) places.emplace_back(shape->left, shape->top);
    const long before = PeakMiB();
    wb.SaveAs(saved);
    const long grown = PeakMiB() - before;
    if (grown > 100) return "the save took " + std::to_string(grown) + " MiB";
    wb.Close(false);
    const xl::Worksheet& sheet = app.Workbooks().Open(saved).WorksheetAt(1);
    if (sheet.Shapes().size() != places.size()) return std::to_string(sheet.Shapes().size()) + " pictures";
    for (std::size_t i = 0; i < places.size(); ++i) {
      const auto* picture = dynamic_cast<const xl::Picture*>(sheet.Shapes()[i].get());
      const auto* first = dynamic_cast<const xl::Picture*>(sheet.Shapes()[i % 2].get());
      if (!picture || !picture->bytes.SameAs(first->bytes) || picture->bytes.size() != 54 + kBitmapRow * kBitmapHeight + i % 2)
        return "picture " + std::to_string(i) + " shows another image";
      if (std::abs(picture->left - places[i].first) > 0.5 || std::abs(picture->top - places[i].second) > 0.5)
        return "picture " + std::to_string(i) + " moved";
    }
    return "";
  });
  EXPECT_EQ(run.result, "");
  EXPECT_EQ(xltest::PartCount(saved, "xl/media/"), 2);
  const std::string targets = ImageTargets(xltest::Part(saved, "xl/drawings/_rels/drawing1.xml.rels"));
  EXPECT_EQ(targets, "../media/image1.bmp\n../media/image2.bmp\n");
  EXPECT_FALSE(xltest::Part(saved, "xl/media/image2.bmp").empty());
}

// Images that would hold far more than their package (a hundred parts of 6 MB of black, deflated to
// a few kilobytes each) refuse the workbook as damaged once they would pass what it may hold.
TEST_F(XlsxHostilePartsTest, PicturesHoldingFarMoreThanTheirPackageAreRefused) {
  const fs::path file = Write("many.xlsx", PictureZip(100, 100, 100));
  ASSERT_LT(fs::file_size(file), static_cast<std::uintmax_t>(4 * kMiB));
  const qortest::ChildRun run = qortest::RunInChild(60, [&]() -> std::string {
    const long before = PeakMiB();
    xl::Application app;
    std::string result = "opened";
    try {
      app.Workbooks().Open(file);
    } catch (const xl::HostError& e) {
      result = e.what();
    }
    const long grown = PeakMiB() - before;
    return grown > 400 ? "took " + std::to_string(grown) + " MiB" : result;
  });
  EXPECT_EQ(run.result.find("无法打开文件\"many.xlsx\""), 0u) << run.result;
}

// A sound table of shared strings as a sheet of six million rows has it: one one-letter text
// repeated, some 400 KB of package. It opens, its strings where the sheet names them.
TEST_F(XlsxHostilePartsTest, ALargeSoundTableOfSharedStringsOpens) {
  constexpr long kStrings = 6'000'000;
  HandBook book;
  std::string strings = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
  strings.reserve(kStrings * 17 + 200);
  for (long i = 0; i < kStrings - 1; ++i) strings += "<si><t>a</t></si>";
  strings += "<si><t>last</t></si></sst>";
  book.strings = std::move(strings);
  book.sheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
               R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
               R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>)" + std::to_string(kStrings - 1) +
               R"(</v></c></row></sheetData></worksheet>)";
  const fs::path file = Write("strings.xlsx", book);
  ASSERT_LT(fs::file_size(file), static_cast<std::uintmax_t>(kMiB));
  xl::Application app;
  xl::Worksheet& sheet = app.Workbooks().Open(file).WorksheetAt(1);
  EXPECT_EQ(sheet.Range("A1").Value().AsString(), "a");
  EXPECT_EQ(sheet.Range("B1").Value().AsString(), "last");
}

// A link part that lists a million sheet names: formulas reading the last of them cost no more
// than formulas reading the first (each name is found in one look, not by going through the list).
TEST_F(XlsxHostilePartsTest, ALinkListingAMillionSheetsCostsItsFormulasOneLookEach) {
  constexpr long kSheets = 1'000'000, kFormulas = 5000;
  const auto linkBook = [&](const std::string& named) {
    HandBook book;
    book.types.insert(book.types.find("</Types>"),
                      R"(<Override PartName="/xl/externalLinks/externalLink1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml"/>)");
    book.workbook.insert(book.workbook.find("</workbook>"), R"(<externalReferences><externalReference r:id="rId9"/></externalReferences>)");
    book.workbookRels.insert(book.workbookRels.find("</Relationships>"),
                             R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLink" Target="externalLinks/externalLink1.xml"/>)");
    std::string link = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><externalLink xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><externalBook r:id="rId1"><sheetNames>)";
    for (long i = 1; i <= kSheets; ++i) link += R"(<sheetName val="S)" + std::to_string(i) + R"("/>)";
    link += R"(</sheetNames><sheetDataSet><sheetData sheetId="0"><row r="1"><cell r="A1"><v>1</v></cell></row></sheetData>)"
            R"(<sheetData sheetId=")" + std::to_string(kSheets - 1) + R"("><row r="1"><cell r="A1"><v>1</v></cell></row></sheetData>)"
            R"(</sheetDataSet></externalBook></externalLink>)";
    std::string rows;
    for (long r = 1; r <= kFormulas; ++r)
      rows += R"(<row r=")" + std::to_string(r) + R"("><c r="A)" + std::to_string(r) + R"("><f>[1])" + named + R"(!A1+1</f><v>2</v></c></row>)";
    book.sheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                 R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + rows +
                 "</sheetData></worksheet>";
    book.extra = {{"xl/externalLinks/externalLink1.xml", link},
                  {"xl/externalLinks/_rels/externalLink1.xml.rels",
                   R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLinkPath" Target="other.xlsx" TargetMode="External"/></Relationships>)"}};
    return book;
  };
  const fs::path first = Write("first.xlsx", linkBook("S1")), last = Write("last.xlsx", linkBook("S" + std::to_string(kSheets)));
  const auto lookAt = [&](const fs::path& file) {
    return [file]() -> std::string {
      xl::Application app;
      xl::Worksheet& sheet = app.Workbooks().Open(file).WorksheetAt(1);
      app.Calculate();
      const double value = vb::CDbl(sheet.Range("A" + std::to_string(kFormulas)).Value());
      return value == 2 ? "" : "the last formula gives " + std::to_string(value);
    };
  };
  EXPECT_EQ(qortest::RunWithinTimesItsPeer(lookAt(first), lookAt(last)), "");
}

// Sheet1 with a drawing of one group that holds a group that holds a group … depth groups deep, the
// deepest holding the rectangle 底; each group's child units are its own size, or given as none at all
// (a child extent of 0, which places the members in the sheet's own units).
HandBook NestedGroupBook(int depth, bool noChildExtent = false) {
  HandBook book;
  book.types.insert(book.types.find("<Override"),
                    R"(<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>)");
  book.sheet.insert(book.sheet.find("</worksheet>"), R"(<drawing r:id="rIdD"/>)");
  book.sheet.replace(book.sheet.find("<worksheet "), 11,
                     R"(<worksheet xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )");
  const std::string group =
      R"(<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="2" name="组"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr>)"
      R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="1270000" cy="635000"/><a:chOff x="0" y="0"/>)" +
      std::string(noChildExtent ? R"(<a:chExt cx="0" cy="0"/>)" : R"(<a:chExt cx="1270000" cy="635000"/>)") +
      R"(</a:xfrm></xdr:grpSpPr>)";
  std::string drawing =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)"
      R"(<xdr:oneCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>)"
      R"(<xdr:ext cx="1270000" cy="635000"/>)";
  drawing.reserve(drawing.size() + static_cast<std::size_t>(depth) * (group.size() + 16));
  for (int i = 0; i < depth; ++i) drawing += group;
  drawing += R"(<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="3" name="底"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>)"
             R"(<a:xfrm><a:off x="635000" y="0"/><a:ext cx="635000" cy="635000"/></a:xfrm></xdr:spPr></xdr:sp>)";
  for (int i = 0; i < depth; ++i) drawing += "</xdr:grpSp>";
  drawing += "<xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>";
  book.extra = {
      {"xl/worksheets/_rels/sheet1.xml.rels",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rIdD" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing" Target="../drawings/drawing1.xml"/></Relationships>)"},
      {"xl/drawings/drawing1.xml", drawing},
  };
  return book;
}

// Groups 3 deep are read as they nest; 20,000 deep, the groups past kGroupDepth give their members
// to the deepest one kept; a group of no child extent scales nothing. Either way the rectangle stands
// on the right half of the outer group, a picture of the group and its copy are made, and the saved
// drawing keeps every group.
TEST_F(XlsxHostilePartsTest, GroupsNestedDeeperThanAnyPersonNestsThemAreReadWithoutGoingAsDeep) {
  const struct {
    int depth;
    bool noChildExtent;
  } cases[] = {{3, false}, {20000, false}, {2, true}};
  for (const auto& c : cases) {
    const int depth = c.depth;
    const fs::path file = Write("groups.xlsx", NestedGroupBook(depth, c.noChildExtent));
    const fs::path saved = machine_.Root() / "saved-groups.xlsx";
    const qortest::ChildRun run = qortest::RunInChild(60, [&]() -> std::string {
      xl::Application app;
      xl::Workbook& wb = app.Workbooks().Open(file);
      xl::Worksheet& sheet = wb.WorksheetAt(1);
      if (sheet.Shapes().size() != 1) return std::to_string(sheet.Shapes().size()) + " shapes";
      int levels = 0;
      const xl::Shape* at = sheet.Shapes()[0].get();
      while (const auto* group = dynamic_cast<const xl::GroupShape*>(at)) {
        ++levels;
        if (group->members.size() != 1) return std::to_string(group->members.size()) + " members";
        at = group->members[0].get();
      }
      if (levels != std::min(depth, xl::kGroupDepth)) return std::to_string(levels) + " groups";
      if (at->name != "底" || std::abs(at->left - (sheet.Shapes()[0]->left + 50)) > 1e-6 || std::abs(at->width - 50) > 1e-6)
        return at->name + " at " + std::to_string(at->left) + ", " + std::to_string(at->width) + " wide";
      xl::CopyPicture(app, *sheet.Shapes()[0]);
      sheet.Copy(nullptr, &sheet);
      wb.SaveAs(saved);
      return "";
    });
    EXPECT_EQ(run.result, "") << depth;
    EXPECT_EQ(xltest::Part(saved, "xl/drawings/drawing1.xml").find("</xdr:grpSp></xdr:grpSp>") != std::string::npos,
              depth > 1)
        << depth;
  }
}

}  // namespace

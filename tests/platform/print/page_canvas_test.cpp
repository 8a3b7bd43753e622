// The page canvas read back with poppler's tools: texts, fonts, pictures, page sizes, and a file
// that cannot be written.
#include "platform/print/page_canvas.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/command_output.h"
#include "tests/support/open_file.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qortest::CommandOutput;

TEST(PageCanvasTest, WindowsFacesMapToFacesWithTheirMetricsOrToTheTwoCjkFaces) {
  const struct {
    const char* face;
    const char* drawn;
    bool cjk;
  } cases[] = {{"宋体", "Noto Serif CJK SC", true},   {"新宋体", "Noto Serif CJK SC", true},
               {"SimSun", "Noto Serif CJK SC", true},  {"NSimSun", "Noto Serif CJK SC", true},
               {"黑体", "Noto Sans CJK SC", true},     {"微软雅黑", "Noto Sans CJK SC", true},
               {"楷体", "Noto Sans CJK SC", true},     {"等线", "Noto Sans CJK SC", true},
               {"", "Noto Sans CJK SC", true},         {"Verdana", "Noto Sans CJK SC", true},
               {"Calibri", "Carlito", false},          {"Cambria", "Caladea", false},
               {"Arial", "Liberation Sans", false},    {"arial", "Liberation Sans", false},
               {"Helvetica", "Liberation Sans", false}, {"Arial Narrow", "Liberation Sans Narrow", false},
               {"Times New Roman", "Liberation Serif", false}, {"Courier New", "Liberation Mono", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(print::FontFace(c.face), c.drawn) << c.face;
    EXPECT_EQ(print::DrawnInCjkFace(c.face), c.cjk) << c.face;
  }
}

// Ten digits of a sheet's text measure as in the Windows face (Arial's and Calibri's digits 1139 and
// 1038 units of 2048, Times New Roman's half an em, Courier New's 0.6 em), and the PDF embeds the
// faces with those metrics (and for CJK characters among them the Chinese CJK face).
TEST(PageCanvasTest, LatinFacesAreDrawnWithTheWindowsFacesMetrics) {
  qortest::TempMachine machine;
  const fs::path file = machine.Root() / "faces.pdf";
  const struct {
    const char* face;
    double size;
    double digits;  // the width of ten digits
    const char* embedded;
  } cases[] = {{"Arial", 10, 10 * 10 * 1139.0 / 2048, "+LiberationSans "},
               {"Calibri", 11, 10 * 11 * 1038.0 / 2048, "Carlito"},
               {"Times New Roman", 12, 10 * 12 * 0.5, "LiberationSerif"},
               {"Courier New", 10, 10 * 10 * 0.6, "LiberationMono"},
               {"Cambria", 11, 0, "Caladea"},
               {"Arial Narrow", 10, 0, "LiberationSansNarrow"}};
  {
    const qortest::OpenFile out(file);
    print::PageCanvas canvas(out.Fd(), 595.3, 841.9);
    double y = 72;
    for (const auto& c : cases) {
      print::TextStyle style;
      style.face = c.face;
      style.size = c.size;
      style.sheetMetrics = true;
      if (c.digits > 0) EXPECT_NEAR(canvas.Measure("0123456789", style, -1).width, c.digits, 1.0) << c.face;
      canvas.Text("0123456789", style, 72, y += 20, 400);
    }
    // CJK characters in a Latin face are drawn in the Chinese CJK face, not another region's.
    print::TextStyle arial;
    arial.face = "Arial";
    canvas.Text("合计 Total", arial, 72, y += 20, 400);
    canvas.Finish();
  }
  const std::string fonts = CommandOutput("pdffonts '" + file.string() + "'");
  for (const auto& c : cases) EXPECT_NE(fonts.find(c.embedded), std::string::npos) << c.face << "\n" << fonts;
  EXPECT_NE(fonts.find("NotoSansCJKsc"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("NotoSansCJKjp"), std::string::npos) << fonts;
}

// Texts set as a sheet's cells: lines at the Windows face's pitch whatever face draws a character
// (a Latin face's own line height, an em and 1.5 points in a CJK face), and a CJK face's text as
// wide as the Windows face sets it (half an em a Latin letter, an em a CJK character).
TEST(PageCanvasTest, SheetTextsTakeTheWindowsFacesLinesAndWidths) {
  print::PageCanvas canvas(print::PageCanvas::Pixels{10, 10});
  print::TextStyle songti;
  songti.face = "宋体";
  songti.size = 11;
  songti.sheetMetrics = true;
  EXPECT_LE(canvas.Measure("03 Mutual Commitment", songti, -1).width, 20 * 5.5 + 0.5);
  EXPECT_NEAR(canvas.Measure("合计金额", songti, -1).width, 44, 1);
  EXPECT_EQ(canvas.LineBottoms("03 Mutual Commitment", songti, 112).size(), 1u);
  const std::vector<double> songtiLines = canvas.LineBottoms("第一行\n第二行", songti, -1);
  ASSERT_EQ(songtiLines.size(), 2u);
  EXPECT_DOUBLE_EQ(songtiLines[1], 2 * 12.5);
  const print::TextSize twoLines = canvas.Measure("第一行\n第二行", songti, -1);
  EXPECT_DOUBLE_EQ(twoLines.height, 2 * 12.5);
  EXPECT_NEAR(twoLines.width, 33, 1);  // its widest line
  EXPECT_LE(canvas.Measure("Mutual\nCommitment", songti, -1).width, 10 * 5.5 + 0.5);
  // Arial's lines are its own 1.15 em (the Windows face's ascent, descent and gap), with CJK
  // characters among them too.
  print::TextStyle arial;
  arial.face = "Arial";
  arial.size = 10;
  arial.sheetMetrics = true;
  EXPECT_NEAR(canvas.Measure("合计\nTotal", arial, -1).height, 2 * 11.5, 0.1);
  arial.sheetMetrics = false;
  EXPECT_GT(canvas.Measure("合计\nTotal", arial, -1).height, 2 * 11.5 + 2);
}

TEST(PageCanvasTest, PagesHoldTheirTextsPicturesAndSizes) {
  qortest::TempMachine machine;
  const fs::path file = machine.Root() / "pages.pdf";
  Magick::InitializeMagick(nullptr);
  Magick::Image red(Magick::Geometry(3, 2), Magick::Color("red"));
  red.magick("PNG");
  Magick::Blob png;
  red.write(&png);
  {
    const qortest::OpenFile out(file);
    print::PageCanvas canvas(out.Fd(), 595.3, 841.9);
    print::TextStyle serif;
    serif.face = "宋体";
    canvas.Text("第一页 宋体", serif, 72, 72, 400);
    print::TextStyle sans;
    sans.face = "Arial";
    sans.bold = true;
    sans.align = print::Align::Right;
    canvas.TextInBox("合计 120", sans, 72, 120, 200, 20, print::VerticalAlign::Center, 2);
    EXPECT_TRUE(canvas.Picture(png.data(), png.length(), 72, 200, 30, 20));
    EXPECT_FALSE(canvas.Picture(std::string("no picture"), 72, 240, 30, 20));
    canvas.EndPage();
    canvas.SetPageSize(841.9, 595.3);
    canvas.Text("第二页", sans, 72, 72, 400);
    canvas.Finish();
  }
  const std::string text = CommandOutput("pdftotext -layout '" + file.string() + "' -");
  EXPECT_NE(text.find("第一页 宋体"), std::string::npos) << text;
  EXPECT_NE(text.find("合计 120"), std::string::npos) << text;
  EXPECT_NE(text.find("第二页"), std::string::npos) << text;
  const std::string fonts = CommandOutput("pdffonts '" + file.string() + "'");
  EXPECT_NE(fonts.find("NotoSerifCJK"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("NotoSansCJK"), std::string::npos) << fonts;
  // one picture of 3 × 2 pixels
  EXPECT_EQ(CommandOutput("pdfimages -list '" + file.string() + "' | awk 'NR > 2 { print $4 \"x\" $5 }'"), "3x2\n");
  EXPECT_EQ(CommandOutput("pdfinfo -f 1 -l 2 '" + file.string() + "' | sed -n 's/^Page *\\([0-9]\\) size: *\\([0-9.]*\\) x \\([0-9.]*\\).*/\\1 \\2 \\3/p'"),
            "1 595.3 841.9\n2 841.9 595.3\n");
}

// Pages a file refuses: Finish says what the file said.
TEST(PageCanvasTest, PagesAFileRefusesRaiseWhatTheFileSaid) {
  const qortest::OpenFile full("/dev/full");
  ASSERT_GE(full.Fd(), 0);
  print::PageCanvas canvas(full.Fd(), 595.3, 841.9);
  canvas.Fill(10, 10, 20, 20, print::VbColour(255));
  try {
    canvas.Finish();
    ADD_FAILURE() << "a full disk took the pages";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ENOSPC) << e.what();
  }
}

}  // namespace

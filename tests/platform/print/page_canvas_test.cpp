// The page canvas read back with poppler's tools: texts, fonts, pictures, page sizes, and a file
// that cannot be written.
#include "platform/print/page_canvas.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/command_output.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;
using qortest::CommandOutput;

TEST(PageCanvasTest, WindowsFacesMapToTheTwoCjkFaces) {
  const struct {
    const char* face;
    const char* drawn;
  } cases[] = {{"宋体", "Noto Serif CJK SC"},   {"新宋体", "Noto Serif CJK SC"}, {"SimSun", "Noto Serif CJK SC"},
               {"NSimSun", "Noto Serif CJK SC"}, {"黑体", "Noto Sans CJK SC"},   {"微软雅黑", "Noto Sans CJK SC"},
               {"楷体", "Noto Sans CJK SC"},     {"Arial", "Noto Sans CJK SC"},  {"", "Noto Sans CJK SC"}};
  for (const auto& c : cases) EXPECT_EQ(print::FontFace(c.face), c.drawn) << c.face;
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
    print::PageCanvas canvas(file, 595.3, 841.9);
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

TEST(PageCanvasTest, UnwrittenPagesLeaveNoFile) {
  qortest::TempMachine machine;
  EXPECT_THROW(print::PageCanvas(machine.Root() / "missing" / "x.pdf", 595.3, 841.9), std::runtime_error);
  EXPECT_FALSE(fs::exists(machine.Root() / "missing" / "x.pdf"));
  // a drawing given up before it is finished
  const fs::path file = machine.Root() / "abandoned.pdf";
  {
    print::PageCanvas canvas(file, 595.3, 841.9);
    canvas.Fill(10, 10, 20, 20, print::VbColour(255));
  }
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace

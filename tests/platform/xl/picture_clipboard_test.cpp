// Pictures of cells and shapes: CopyPicture onto the host's clipboard and Pictures.Paste, chart
// objects that pictures are pasted into and exported in the format asked for, and the window's
// visible range and small scrolls.
#include <gtest/gtest.h>

#include <Magick++.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/window_scroll.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

struct Decoded {
  std::string format;
  long width = 0, height = 0;
};
Decoded DecodeBytes(const std::string& bytes) {
  Magick::Image image;
  image.read(Magick::Blob(bytes.data(), bytes.size()));
  return {image.magick(), static_cast<long>(image.columns()), static_cast<long>(image.rows())};
}

// The pictures are read back with the picture library, started here: the host encodes its own
// pictures without it.
class PictureClipboardTest : public xltest::HostTest {
 protected:
  PictureClipboardTest() { Magick::InitializeMagick(nullptr); }
};

TEST_F(PictureClipboardTest, ARangeIsCopiedAtItsScreenSizeAndPastedAsAPicture) {
  xl::Worksheet& sheet = Sheet();
  sheet.Range("B2").SetValue(vb::Variant(std::string("x")));
  const xl::Range range = sheet.Range("B2:D6");
  sheet.Range("A1").Copy();
  xl::CopyPicture(range);
  EXPECT_FALSE(app.CutCopyMode());
  const xl::ClipboardPicture* held = xl::ClipboardPictureOf(app);
  ASSERT_NE(held, nullptr);
  const Decoded picture = DecodeBytes(held->bytes);
  EXPECT_EQ(picture.width, std::lround(range.Width() * 4 / 3));
  EXPECT_EQ(picture.height, std::lround(range.Height() * 4 / 3));

  sheet.Range("F3").Select();
  xl::Picture& pasted = xl::PastePicture(app, sheet);
  EXPECT_EQ(pasted.name, "图片 1");
  EXPECT_DOUBLE_EQ(pasted.width, range.Width());
  EXPECT_EQ(pasted.topLeftRow, 3);
  EXPECT_EQ(pasted.topLeftColumn, 6);

  // Copied cells take the clipboard's place; they paste as a picture of themselves.
  sheet.Range("A1:B1").Copy();
  EXPECT_EQ(xl::ClipboardPictureOf(app), nullptr);
  EXPECT_DOUBLE_EQ(xl::PastePicture(app, sheet).width, sheet.Range("A1:B1").Width());
  app.SetCutCopyMode(false);
  EXPECT_THROW(xl::PastePicture(app, sheet), xl::HostError);
}

// A check box a cell high, its caption wider than the cell: its picture shows the box and the whole
// caption, smaller, with nothing cut at the picture's edges.
TEST_F(PictureClipboardTest, ACheckBoxIsDrawnWithItsWholeCaption) {
  xl::Worksheet& sheet = Sheet();
  xl::CheckBoxes(sheet).Add(0, 0, 48, 14.25).SetCharactersText("已检验合格");
  const auto& box = sheet.Shapes().back();
  xl::CopyPicture(app, *box);
  const xl::ClipboardPicture* held = xl::ClipboardPictureOf(app);
  ASSERT_NE(held, nullptr);
  Magick::Image image;
  image.read(Magick::Blob(held->bytes.data(), held->bytes.size()));
  const long w = static_cast<long>(image.columns()), h = static_cast<long>(image.rows());
  auto dark = [&](long x, long y) { return Magick::ColorRGB(image.pixelColor(x, y)).red() < 0.5; };
  long inked = 0, right = 0;
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x)
      if (dark(x, y)) {
        ++inked;
        right = std::max(right, x);
        EXPECT_TRUE(y > 0 && y < h - 1) << "ink on the edge at " << x << "," << y;
      }
  EXPECT_GT(inked, 30);
  EXPECT_LT(right, w - 1);
  // The caption's characters reach well into the right half of the picture.
  EXPECT_GT(right, w * 3 / 4);
}

TEST_F(PictureClipboardTest, AChartExportsWhatWasPastedInTheFormatAsked) {
  xl::Worksheet& sheet = Sheet();
  xl::ChartObject& chart = xl::AddChartObject(sheet, 0, 0, 150, 75);
  EXPECT_EQ(chart.name, "图表 1");
  EXPECT_EQ(xl::ChartObjectAt(sheet, 1), &chart);
  xl::CopyPicture(sheet.Range("A1:B3"));
  xl::PasteIntoChart(app, chart);
  const struct {
    const char* file;
    const char* filter;
    const char* format;
  } cases[] = {
      {"a.JPG", "JPG", "JPEG"}, {"b.gif", "", "GIF"}, {"c.png", "", "PNG"}, {"d.BMP", "bmp", "BMP"},
      {"e.png", "JPG", "JPEG"},  // the filter wins over the extension
  };
  for (const auto& c : cases) {
    const fs::path file = machine.Root() / c.file;
    xl::ExportChart(chart, file, c.filter);
    const Decoded written = DecodeBytes(qortest::FileBytes(file));
    EXPECT_EQ(written.format.substr(0, 3), std::string(c.format).substr(0, 3)) << c.file;
    EXPECT_EQ(written.width, 200) << c.file;
    EXPECT_EQ(written.height, 100) << c.file;
  }
  for (const char* unknown : {"TIF", "EMF"}) {
    EXPECT_THROW(xl::ExportChart(chart, machine.Root() / "x.tif", unknown), xl::HostError) << unknown;
    EXPECT_FALSE(fs::exists(machine.Root() / "x.tif"));
  }
  EXPECT_THROW(xl::ExportChart(chart, machine.Root() / "none" / "x.png"), xl::HostError);
  xl::DeleteShape(sheet, chart);
  EXPECT_TRUE(sheet.Shapes().empty());
}

TEST_F(PictureClipboardTest, AGroupIsDrawnAsItsMembers) {
  xl::GroupShape group;
  group.name = "组合 1";
  group.left = 100, group.top = 100, group.width = 30, group.height = 30;
  auto member = std::make_shared<xl::Shape>();
  member->left = 115, member->top = 100, member->width = 15, member->height = 30;
  group.members.push_back(member);
  const std::string bytes = xl::ShapePictureBytes(group, "PNG");
  Magick::Image image;
  image.read(Magick::Blob(bytes.data(), bytes.size()));
  ASSERT_EQ(image.columns(), 40u);
  // The member's white box covers the right half; the left half stays as the canvas started.
  EXPECT_EQ(image.pixelColor(5, 20), Magick::Color("white"));
  EXPECT_NE(image.pixelColor(21, 0), Magick::Color("white"));  // the member's frame
}

TEST_F(PictureClipboardTest, SmallScrollsStopAtTheSheetsEdges) {
  xl::Window window = app.ActiveWindow();
  xl::SmallScroll(window, 10, 3);
  EXPECT_EQ(xl::VisibleRange(window).Cells(1, 1).Address(), "$D$11");
  EXPECT_GT(xl::VisibleRange(window).Rows().Count(), 10);
  xl::SmallScroll(window, -4, -1);
  EXPECT_EQ(xl::VisibleRange(window).Cells(1, 1).Address(), "$C$7");
  xl::SmallScroll(window, -100, -100);
  EXPECT_EQ(xl::VisibleRange(window).Cells(1, 1).Address(), "$A$1");
}

}  // namespace

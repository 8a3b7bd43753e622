// Windows drawn as a person sees them, read back pixel by pixel: text lines at the font's own pitch,
// spinners with their arrow buttons, lines however thin their box, underlined captions, and a
// window without caption and control box.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/render_form.h"
#include "platform/forms/window_look.h"
#include "tests/support/png_pixels.h"
#include "tests/support/temp_machine.h"

namespace formstest {
namespace {

namespace fs = std::filesystem;
using namespace forms;
using qortest::Png;

constexpr long kPixel = 15;  // twips a pixel at 96 DPI

// A borderless white window: its picture is its client area, a pixel of it a pixel of the picture.
class Frm_canvas : public Form {
 public:
  Frm_canvas() : Form("Frm_canvas") {
    BorderStyle = 0;
    BackColor = 0xFFFFFF;
    Move(0, 0, 200 * kPixel, 160 * kPixel);
  }
};

fs::path Snapshot(const Form& form, const qortest::TempMachine& machine, const std::string& name) {
  const fs::path file = machine.Root() / (name + ".png");
  std::string error;
  EXPECT_TRUE(SnapshotForm(form, file, &error)) << error;
  return file;
}

// The first and last rows of the box holding a dark pixel, and each such row's dark pixels; -1
// when there is none.
struct Ink {
  long first = -1, last = -1;
  std::vector<long> perRow;
};
Ink InkOf(const Png& png, long x, long y, long w, long h) {
  Ink ink;
  for (long r = y; r < y + h; ++r) {
    long n = 0;
    for (long c = x; c < x + w; ++c) n += Png::Dark(png.At(c, r));
    ink.perRow.push_back(n);
    if (n == 0) continue;
    if (ink.first < 0) ink.first = r;
    ink.last = r;
  }
  return ink;
}

TEST(RenderFormTest, TextLinesLieAsFarApartAsTheFontIsHigh) {
  qortest::TempMachine machine;
  Frm_canvas f;
  TextBox box(&f, "Text1");
  box.MultiLine = true;
  box.BorderStyle = 0;
  box.BackColor = 0xFFFFFF;
  box.Font.Size = 12;  // 16 pixels
  box.Move(0, 0, 100 * kPixel, 80 * kPixel);
  box.Text = "国\r\n国\r\n国\r\n国\r\n国";
  const Png png(Snapshot(f, machine, "lines"));
  ASSERT_TRUE(png.Ok());
  // Each of the five lines in its own 16 pixels, the last one in the box's last 16, each character
  // drawn alike, 16 pixels below the one before.
  const Ink line0 = InkOf(png, 0, 0, 100, 16);
  ASSERT_GE(line0.first, 0);
  for (long k = 1; k < 5; ++k) {
    const Ink line = InkOf(png, 0, 16 * k, 100, 16);
    EXPECT_EQ(line.first, line0.first + 16 * k) << k;
    EXPECT_EQ(line.last, line0.last + 16 * k) << k;
  }
  EXPECT_EQ(InkOf(png, 0, 80, 100, 80).first, -1);
}

// The dark pixels of each row (or column) of the box that has any, inside its one-pixel edge, from
// the top (or left).
std::vector<long> Profile(const Png& png, long x, long y, long w, long h, bool rows) {
  std::vector<long> out;
  for (long i = 1; i < (rows ? h : w) - 1; ++i) {
    long n = 0;
    for (long j = 1; j < (rows ? w : h) - 1; ++j) n += Png::Dark(rows ? png.At(x + j, y + i) : png.At(x + i, y + j));
    if (n > 0) out.push_back(n);
  }
  return out;
}

TEST(RenderFormTest, ASpinnerOrScrollBarHasAnArrowButtonAtEachEnd) {
  qortest::TempMachine machine;
  struct Case {
    long width, height;  // twips
    bool upright;
  };
  for (const Case& c : {Case{255, 325, true}, Case{1500, 255, false}, Case{255, 1500, true}}) {
    Frm_canvas f;
    ScrollBar bar(&f, "VScroll1");
    bar.Move(10 * kPixel, 10 * kPixel, c.width, c.height);
    const Png png(Snapshot(f, machine, "bar"));
    ASSERT_TRUE(png.Ok());
    const long w = c.width / kPixel, h = c.height / kPixel;
    // The buttons at the ends: each holds a triangle whose tip points away from the other, seen as
    // its dark pixels a row (a column across) from the bar's start to its end.
    const long button = c.upright ? std::min(w, h / 2) : std::min(h, w / 2);
    const long x = 10, y = 10;
    const std::vector<long> first = Profile(png, x, y, c.upright ? w : button, c.upright ? button : h, c.upright);
    const std::vector<long> last = c.upright ? Profile(png, x, y + h - button, w, button, true)
                                             : Profile(png, x + w - button, y, button, h, false);
    ASSERT_GE(first.size(), 2u) << c.width << "x" << c.height;
    ASSERT_GE(last.size(), 2u) << c.width << "x" << c.height;
    // Narrow at the tip, wide at the base.
    EXPECT_LT(first.front(), first.back()) << c.width << "x" << c.height;
    EXPECT_GT(last.front(), last.back()) << c.width << "x" << c.height;
  }
}

TEST(RenderFormTest, LinesOfNoHeightOrWidthAreDrawnAPixelWide) {
  qortest::TempMachine machine;
  Frm_canvas f;
  Shape across(&f, "Line1"), down(&f, "Line2");
  across.Move(10 * kPixel, 20 * kPixel, 100 * kPixel, 0);
  across.BorderColor = 0x0000FF;  // red
  down.Move(150 * kPixel, 10 * kPixel, 0, 100 * kPixel);
  down.BorderColor = 0xFF0000;  // blue
  PictureBox box(&f, "Picture1");
  box.BorderStyle = 0;
  box.ScaleMode = vbPixels;
  box.AutoRedraw = true;
  box.Move(10 * kPixel, 40 * kPixel, 60 * kPixel, 30 * kPixel);
  box.Line(0, 10, 50, 10, 0x00FF00, PictureBox::LineKind::FilledBox);  // green, no height
  const Png png(Snapshot(f, machine, "thin"));
  ASSERT_TRUE(png.Ok());
  EXPECT_EQ(png.CountOf(0xFF0000, 0, 0, 200, 160), 100);
  EXPECT_EQ(png.CountOf(0xFF0000, 10, 20, 100, 1), 100);
  EXPECT_EQ(png.CountOf(0x0000FF, 0, 0, 200, 160), 100);
  EXPECT_EQ(png.CountOf(0x0000FF, 150, 10, 1, 100), 100);
  EXPECT_EQ(png.CountOf(0x00FF00, 10, 50, 50, 1), 50);
}

// The longest run of dark pixels in a row of the box.
long LongestDarkRun(const Png& png, long x, long y, long w, long h) {
  long longest = 0;
  for (long r = y; r < y + h; ++r)
    for (long c = x, run = 0; c < x + w; ++c) {
      run = Png::Dark(png.At(c, r)) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  return longest;
}

TEST(RenderFormTest, AnUnderlinedCaptionIsDrawnAndPrintedUnderlined) {
  qortest::TempMachine machine;
  Frm_canvas f;
  Label plain(&f, "Label1"), underlined(&f, "Label2");
  for (Label* label : {&plain, &underlined}) {
    label->Caption = "联系作者 contact";
    label->AutoSize = true;
    label->Font.Size = 10.5;
  }
  underlined.Font.Underline = true;
  plain.Move(10 * kPixel, 10 * kPixel);
  underlined.Move(10 * kPixel, 40 * kPixel);
  EXPECT_EQ(LookDetail(plain).find(" underline"), std::string::npos) << LookDetail(plain);
  EXPECT_NE(LookDetail(underlined).find(" size=10.5 underline colour="), std::string::npos) << LookDetail(underlined);
  const Png png(Snapshot(f, machine, "underline"));
  ASSERT_TRUE(png.Ok());
  // The line under the text runs along most of it, within the label's box.
  const long w = underlined.Width() / kPixel, h = underlined.Height() / kPixel;
  EXPECT_GE(LongestDarkRun(png, 10, 40, w, h), w * 4 / 5);
  EXPECT_LT(LongestDarkRun(png, 10, 10, w, h), w / 2);
}

// A picture file of one colour.
fs::path Picture(const fs::path& file, int w, int h, double r, double g, double b) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
  return file;
}

TEST(RenderFormTest, AWindowWithoutCaptionAndControlBoxHasNoCaptionBarItsPictureAtTheClientsCorner) {
  qortest::TempMachine machine;
  const fs::path red = Picture(machine.Root() / "red.png", 10, 10, 1, 0, 0);
  struct Case {
    std::string caption;
    bool controlBox;
    long clientTop;  // pixels
  };
  for (const Case& c : {Case{"", false, 3}, Case{"标题", false, 26}, Case{"", true, 26}}) {
    Form f("Frm_logo");
    f.BorderStyle = 3;
    f.Caption = c.caption;
    f.ControlBox = c.controlBox;
    f.Picture = red.string();
    f.Move(0, 0, 710, 710);
    const long frame = (f.Width() - f.ScaleWidth()) / 2;
    EXPECT_EQ(f.Height() - f.ScaleHeight() - frame, c.clientTop * kPixel) << c.caption << c.controlBox;
    f.SetClientSize(600, 600);
    EXPECT_EQ(f.ScaleHeight(), 600) << c.caption << c.controlBox;
    const Png png(Snapshot(f, machine, "logo"));
    ASSERT_TRUE(png.Ok());
    EXPECT_EQ(png.CountOf(0xFF0000, 3, c.clientTop, 10, 10), 100) << c.caption << c.controlBox;
    EXPECT_EQ(png.CountOf(0xFF0000, 0, 0, png.Width(), png.Height()), 100) << c.caption << c.controlBox;
  }
}

}  // namespace
}  // namespace formstest

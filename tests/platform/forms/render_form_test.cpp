// Windows drawn as a person sees them, read back pixel by pixel: text lines at the font's own pitch,
// spinners with their arrow buttons, lines however thin their box, framing shapes with four edges
// wherever their twips fall, disabled check boxes greyed, tick lists with room between their boxes
// and their tab columns inside the list, underlined captions, a window without caption and control
// box, and the icon and boxes of a caption bar.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <memory>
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

TEST(RenderFormTest, AFramingShapeShowsItsFourEdgesWhereverItsTwipsFall) {
  qortest::TempMachine machine;
  // Places and sizes between pixels, on the window and in a picture box lying between pixels too.
  struct Case {
    long left, top, width, height;  // twips
    bool inBox;
  };
  for (const Case& c : {Case{730, 1196, 4975, 430, false}, Case{720, 1196, 4975, 405, true},
                        Case{405, 352, 1417, 353, false}, Case{112, 98, 2903, 322, true}}) {
    Frm_canvas f;
    f.Move(0, 0, 480 * kPixel, 160 * kPixel);
    PictureBox box(&f, "Picture1");
    box.BorderStyle = 0;
    box.BackColor = 0xFFFFFF;
    box.Move(100, 23, 470 * kPixel, 150 * kPixel);
    box.Visible = c.inBox;
    Shape shape(&f, "Shape1");
    shape.BorderColor = 0x808080;
    if (c.inBox) shape.Container = "Picture1";
    shape.Move(c.left, c.top, c.width, c.height);
    const Png png(Snapshot(f, machine, "frame"));
    ASSERT_TRUE(png.Ok());
    // The whole pixels the shape covers, from where its container lies.
    const double ox = c.inBox ? 100.0 / kPixel : 0, oy = c.inBox ? 23.0 / kPixel : 0;
    const long left = std::lround(ox + double(c.left) / kPixel), top = std::lround(oy + double(c.top) / kPixel);
    const long right = std::lround(ox + double(c.left + c.width) / kPixel) - 1;
    const long bottom = std::lround(oy + double(c.top + c.height) / kPixel) - 1;
    const std::string where = std::to_string(c.left) + "," + std::to_string(c.top) + " " + std::to_string(c.width) +
                              "x" + std::to_string(c.height) + (c.inBox ? " in a box" : "");
    EXPECT_EQ(png.CountOf(0x808080, left, top, right - left + 1, 1), right - left + 1) << where << " top";
    EXPECT_EQ(png.CountOf(0x808080, left, bottom, right - left + 1, 1), right - left + 1) << where << " bottom";
    EXPECT_EQ(png.CountOf(0x808080, left, top, 1, bottom - top + 1), bottom - top + 1) << where << " left";
    EXPECT_EQ(png.CountOf(0x808080, right, top, 1, bottom - top + 1), bottom - top + 1) << where << " right";
  }
}

TEST(RenderFormTest, ADisabledCheckBoxIsGreyedWholeCaptionOrNot) {
  qortest::TempMachine machine;
  Frm_canvas f;
  // Boxes without a caption and with one, ticked and not, enabled and disabled.
  std::vector<std::unique_ptr<CheckBox>> boxes;
  for (int i = 0; i < 8; ++i) {
    auto box = std::make_unique<CheckBox>(&f, "Check1", i);
    box->Caption = i % 2 == 0 ? "" : "启用";
    box->Value = i / 2 % 2 == 0 ? vbChecked : vbUnchecked;
    box->Enabled = i < 4;
    box->Move(10 * kPixel, (10 + 18 * i) * kPixel, (i % 2 == 0 ? 13 : 60) * kPixel, 17 * kPixel);
    boxes.push_back(std::move(box));
  }
  const Png png(Snapshot(f, machine, "checks"));
  ASSERT_TRUE(png.Ok());
  for (int i = 0; i < 8; ++i) {
    const long y = 10 + 18 * i + 2;  // the 13-pixel square in the middle of the 17-pixel box
    const long nearBlack = png.CountIn(10, y, 13, 13, [](unsigned p) { return Png::Dark(p, 90); });
    if (boxes[i]->Enabled()) EXPECT_GE(nearBlack, 4 * 12) << i << ": an enabled box is edged in near black";
    else EXPECT_EQ(nearBlack, 0) << i << ": a disabled box is grey";
    // A ticked one shows its tick, grey or dark.
    if (boxes[i]->Value() == vbChecked) EXPECT_GT(png.DarkIn(12, y + 2, 9, 9, 140), 5) << i;
    else EXPECT_EQ(png.DarkIn(12, y + 2, 9, 9, 140), 0) << i;
  }
}

// The rows of a column of the picture that hold a pixel dark as a box's edge, in runs: each run's
// first row and length.
std::vector<std::pair<long, long>> DarkRuns(const Png& png, long x, long y, long h) {
  std::vector<std::pair<long, long>> runs;
  for (long r = y; r < y + h; ++r) {
    if (!Png::Dark(png.At(x, r), 90)) continue;
    if (!runs.empty() && runs.back().first + runs.back().second == r) ++runs.back().second;
    else runs.push_back({r, 1});
  }
  return runs;
}

TEST(RenderFormTest, TickListRowsLeaveRoomBetweenBoxesAndTabColumnsFitTheList) {
  qortest::TempMachine machine;
  const std::string address = "zhangsan.li@example.com";
  const std::string line = "张三" + std::string(20, ' ') + "\t" + address;
  long inkWide = 0;
  for (const long width : {600L, 328L}) {
    for (const double size : {9.0, 10.5}) {
      Frm_canvas f;
      f.Move(0, 0, 620 * kPixel, 200 * kPixel);
      ListBox list(&f, "List2");
      list.Style = 1;
      list.Font.Size = size;
      list.Move(0, 0, width * kPixel, 180 * kPixel);
      for (int i = 0; i < 6; ++i) list.AddItem(line);
      list.SetSelected(1, true);
      const Png png(Snapshot(f, machine, "ticks"));
      ASSERT_TRUE(png.Ok());
      // The left edge of each box, a column at the list's left: one run of 13 rows a box, 3 rows
      // between one box and the next.
      const std::vector<std::pair<long, long>> runs = DarkRuns(png, 2, 1, 170);
      ASSERT_GE(runs.size(), 6u) << width << " " << size;
      for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(runs[k].second, 13) << width << " " << size << " box " << k;
        if (k > 0) EXPECT_GE(runs[k].first - (runs[k - 1].first + 13), 3) << width << " " << size << " box " << k;
      }
      // The address stands whole in the narrow list as in the wide one: as much ink, none of it on
      // the list's edge.
      if (size != 9.0) continue;
      const long rowTop = runs[0].first - 2, rowHeight = 16;
      const long ink = png.CountIn(18, rowTop, width - 20, rowHeight, [](unsigned p) { return Png::Dark(p); });
      if (width == 600) inkWide = ink;
      else EXPECT_GE(ink, inkWide * 95 / 100) << "the address is cut at the list's edge";
      EXPECT_EQ(png.CountIn(width - 2, rowTop, 1, rowHeight, [](unsigned p) { return Png::Dark(p); }), 0) << width;
    }
  }
}

// Every entry of a list drawn whole in its row: what lies under the line (an underscore, the tails of
// g, j, p, q, y) as a text box draws it, so that "A_B" is not "A B"; an entry's line break shown on
// its one line, as a blank. Plain lists, tick lists and a simple combo's open list alike.
TEST(RenderFormTest, ListRowsDrawEachEntryWholeOnOneLine) {
  qortest::TempMachine machine;
  for (const double size : {9.0, 10.5, 12.0}) {
    // The ink of a text drawn whole: in a borderless text box high enough for the face's whole line.
    auto whole = [&](const std::string& text) {
      Frm_canvas f;
      TextBox box(&f, "Text1");
      box.BorderStyle = 0;
      box.BackColor = 0xFFFFFF;
      box.Font.Size = size;
      box.Move(10 * kPixel, 10 * kPixel, 150 * kPixel, 60 * kPixel);
      box.Text = text;
      const Png png(Snapshot(f, machine, "whole"));
      return png.CountIn(0, 0, 200, 160, [](unsigned p) { return Png::Dark(p); });
    };
    // The ink of a list holding the one entry, inside its edges; a simple combo's below its field.
    auto listed = [&](const std::string& entry, int kind) {
      Frm_canvas f;
      ListBox list(&f, "List1");
      ComboBox combo(&f, "Combo1");
      ListControl& control = kind == 2 ? static_cast<ListControl&>(combo) : list;
      (kind == 2 ? static_cast<Control&>(list) : combo).Visible = false;
      combo.Style = vbComboSimple;
      list.Style = kind == 1 ? 1 : 0;
      control.Font.Size = size;
      static_cast<Control&>(control).Move(10 * kPixel, 10 * kPixel, 150 * kPixel, 120 * kPixel);
      control.AddItem(entry);
      const Png png(Snapshot(f, machine, "listed"));
      const long top = kind == 2 ? 10 + long(size * 4 / 3) + 4 + 1 : 11;
      return png.CountIn(11, top, 148, 128 - top, [](unsigned p) { return Png::Dark(p); });
    };
    for (int kind : {0, 1, 2}) {
      SCOPED_TRACE(std::to_string(size) + " pt, kind " + std::to_string(kind));
      // A tick list's row holds its box too.
      const long box = kind == 1 ? listed("", 1) : 0;
      auto ink = [&](const std::string& entry) { return listed(entry, kind) - box; };
      EXPECT_EQ(ink("A_B"), whole("A_B"));
      EXPECT_EQ(ink("A B"), whole("A B"));
      EXPECT_GT(ink("A_B"), ink("A B"));
      EXPECT_EQ(ink("gjpqy_"), whole("gjpqy_"));
      EXPECT_EQ(ink("甲\r\n乙"), whole("甲 乙"));  // the line break shown as a blank
      EXPECT_EQ(ink("甲\n乙\r丙"), whole("甲 乙 丙"));
    }
  }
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

TEST(RenderFormTest, TheCaptionBarShowsTheIconAndTheBoxesTheWindowKeeps) {
  qortest::TempMachine machine;
  const fs::path red = Picture(machine.Root() / "icon.png", 32, 32, 1, 0, 0);
  struct Case {
    int border;
    bool minButton, maxButton;
    bool clearMaximiseBit;  // as a window that takes its maximise box off at load
    bool icon;              // an icon shows
    int minimise, maximise; // 0: no box, 1: greyed, 2: drawn
  };
  const Case cases[] = {
      {3, true, true, false, false, 0, 0},   // a fixed dialog has neither, nor an icon
      {2, true, true, false, true, 2, 2},    // a sizable viewer
      {2, true, true, true, true, 2, 1},     // the maximise box taken off: greyed beside the other
      {1, false, false, false, true, 0, 0},  // a fixed window without the boxes
  };
  for (const Case& c : cases) {
    Form f("Frm_boxes");
    f.Caption = "图片浏览";
    f.BorderStyle = c.border;
    f.MinButton = c.minButton;
    f.MaxButton = c.maxButton;
    f.Icon = red.string();
    f.Move(0, 0, 400 * kPixel, 200 * kPixel);
    if (c.clearMaximiseBit) f.SetWindowStyleBits(f.WindowStyleBits() & ~0x10000L);
    const Png png(Snapshot(f, machine, "boxes"));
    ASSERT_TRUE(png.Ok());
    const std::string which = std::to_string(c.border) + (c.clearMaximiseBit ? " cleared" : "");
    EXPECT_EQ(png.CountIn(3, 3, 30, 23, [](unsigned p) { return p == 0xFF0000; }) > 100, c.icon) << which;
    // The close box, then the maximise and minimise boxes, 32 pixels each from the frame's right.
    auto box = [&](int k, unsigned limit) {
      return png.CountIn(400 - 3 - 32 * (k + 1) + 4, 6, 24, 17, [limit](unsigned p) { return Png::Dark(p, limit); });
    };
    EXPECT_GT(box(0, 90), 10) << which << " close";
    for (const auto& [k, state] : {std::pair{1, c.maximise}, std::pair{2, c.minimise}}) {
      EXPECT_EQ(box(k, 90) > 5, state == 2) << which << " box " << k;
      EXPECT_EQ(box(k, 120) > 5, state >= 1) << which << " box " << k;
    }
  }
}

TEST(RenderFormTest, LookPrintsAPointerOtherThanTheDefaultAPictureThatCannotBeLoadedAndAShapeWithoutBorder) {
  qortest::TempMachine machine;
  const fs::path red = Picture(machine.Root() / "red.png", 4, 4, 1, 0, 0);
  Frm_canvas f;
  Label link(&f, "Label15"), plain(&f, "Label1");
  link.MousePointer = 99;
  link.MouseIcon = (machine.Root() / "hand.cur").string();
  Image there(&f, "Image1"), gone(&f, "Image2");
  there.Picture = red.string();
  gone.Picture = (machine.Root() / "help.png").string();
  Shape framed(&f, "Shape1"), bare(&f, "Shape2");
  bare.BorderStyle = 0;
  EXPECT_NE(LookDetail(link).find(" enabled pointer=99 mouseicon=hand.cur"), std::string::npos) << LookDetail(link);
  EXPECT_EQ(LookDetail(plain).find("pointer"), std::string::npos) << LookDetail(plain);
  EXPECT_TRUE(LookDetail(there).ends_with(" picture=red.png")) << LookDetail(there);
  EXPECT_TRUE(LookDetail(gone).ends_with(" picture=help.png missing")) << LookDetail(gone);
  EXPECT_EQ(LookDetail(framed).find("noborder"), std::string::npos) << LookDetail(framed);
  EXPECT_NE(LookDetail(bare).find(" border=#000000 noborder"), std::string::npos) << LookDetail(bare);
}

}  // namespace
}  // namespace formstest

// The bottom status bar: where its load puts it, the texts of its boxes, the layout from
// [ScrollBar] read afresh at every run, and what it looks like drawn.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "common/settings_file.h"
#include "platform/forms/render_form.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/vb/dates.h"
#include "tests/addin/kanban/bar_fixture.h"

namespace {

void Store(const char* section, const std::string& key, const std::string& value) {
  qor::AccessIniFile("write", qor::SettingsFile(), section, key, value);
}

class BottomBarTest : public kanbantest::BottomBarFixture {
 protected:
  void TearDown() override {
    w.rules_font(3).Checked = false;
    BarFixture::TearDown();
  }
};

TEST_F(BottomBarTest, NeverSavedSettingsGiveABlackBarAcrossTheBottomWithThePageBoxOnly) {
  ShowBar();
  EXPECT_EQ(bar.Left(), 0);
  EXPECT_EQ(bar.Top(), 15200);  // 1080 pixels less the bar
  EXPECT_EQ(bar.Width(), 28800);
  EXPECT_EQ(bar.Height(), 1000);
  for (int n = 0; n <= 3; ++n) EXPECT_FALSE(bar.Picture4(n).Visible()) << n;
  ASSERT_TRUE(bar.Picture4(4).Visible());
  EXPECT_EQ(bar.Label1(4).Caption(), "1/1");
  EXPECT_EQ(bar.Picture4(4).Top(), 100);
  EXPECT_EQ(bar.Picture4(4).Left(), (28800 - bar.Label1(4).Width()) / 2);
  EXPECT_EQ(bar.Picture4(4).Width(), bar.Label1(4).Width() + 300);
  EXPECT_FALSE(bar.Picture2.Visible());
  EXPECT_EQ(bar.BackColor(), 0);
  EXPECT_EQ(bar.Picture1.BackColor(), 0);

  for (auto [height, expected] : {std::pair{500, 1000L}, std::pair{1500, 1500L}}) {
    qor::BoardState().BottomBarHeight = static_cast<std::int16_t>(height);
    ShowBar();
    EXPECT_EQ(bar.Height(), expected) << height;
    EXPECT_EQ(bar.Top(), 16200 - expected) << height;
  }
}

TEST_F(BottomBarTest, SavedPlacesHoldOnlyInsideTheBarAndAreReadAtEveryLayout) {
  qor::BoardState().DateTimeFormat2 = "3\\hh:mm:ss";
  qor::BoardState().MarqueeText = "news";  // a marquee without text refreshes nothing
  Store("ScrollBar", "pictureleft2", "3000");
  Store("ScrollBar", "picturetop2", "200");
  ShowBar();
  EXPECT_TRUE(bar.Picture4(2).Visible());
  EXPECT_EQ(bar.Picture4(2).Left(), 3000);
  EXPECT_EQ(bar.Picture4(2).Top(), 200);

  // Changed while the bar is shown: the next marquee refresh lays it out anew.
  struct Case {
    const char *left, *top;
    long left2, top2;  // left -1: not saved, in the row of such boxes before the page box
  } cases[] = {{"0", "0", -1, 100}, {"-5", "200", -1, 200}, {"3000", "900", 3000, 100}, {"2500.5", "150.5", 2500, 150},
               {"40000", "abc", -1, 100}};
  for (const Case& c : cases) {
    Store("ScrollBar", "pictureleft2", c.left);
    Store("ScrollBar", "picturetop2", c.top);
    bar.dongtaiRefresh();
    if (c.left2 < 0)
      EXPECT_EQ(bar.Picture4(2).Left() + bar.Picture4(2).Width() + 200, bar.Picture4(4).Left()) << c.left;
    else
      EXPECT_EQ(bar.Picture4(2).Left(), c.left2) << c.left;
    EXPECT_EQ(bar.Picture4(2).Top(), c.top2) << c.top;
  }

  // A font of the box: size and weight from the section.
  Store("ScrollBar", "size2", "36");
  Store("ScrollBar", "FontWeight2", "700");
  const long before = bar.Label1(2).Width();
  bar.dongtaiRefresh();
  EXPECT_EQ(bar.Label1(2).Width(), before * 2);
  EXPECT_EQ(bar.Label1(2).Font.Weight(), 700);
  EXPECT_EQ(bar.Picture4(2).Font.Size, 36);
}

TEST_F(BottomBarTest, OnTheExtendedScreenTheBarFollowsTheHostWindow) {
  qor::Frm_workarea::Instance().rules_font(3).Checked = true;
  app.SetLeft(1440);  // points
  ShowBar();
  EXPECT_EQ(bar.Left(), 28800);
  EXPECT_EQ(bar.Top(), 100);  // ScrollBartop never saved
  EXPECT_EQ(bar.BarWidth, 28800);
  Store("clocksite", "ScrollBartop", "2000");
  ShowBar();
  EXPECT_EQ(bar.Top(), 2000);
}

TEST_F(BottomBarTest, CaptionsFollowTheirChoicesFromFixedTables) {
  sys::Clock::Instance().UseVirtual(vb::SerialOfDay(2024, 3, 5) + vb::SerialOfTime(8, 5, 9));
  qor::KanbanState& s = qor::BoardState();
  struct DateCase {
    const char* format;
    const char* caption;
  } dates[] = {{"0\\x", "日期：2024年03月05日"}, {"1\\x", "日期：2024年3月5日"},   {"2\\x", "今天是：2024-03-05"},
               {"3\\x", "时间：08:05:09"},       {"5\\x", "时间：8:05"},          {"6\\x", "2024-03-05  08:05"},
               {"7\\x", "03-05  08:05"},         {"-1\\typed", ""},              {"9\\x", ""}};
  for (const DateCase& c : dates) {
    s.DateTimeFormat1 = c.format;
    ShowBar();
    EXPECT_EQ(bar.Label1(1).Caption(), c.caption) << c.format;
  }
  const char* weekdays[] = {"星期二", "Tuesday", "Tue", ""};
  for (int choice = 0; choice <= 3; ++choice) {
    s.WeekdayFormat = std::to_string(choice) + "\\x";
    ShowBar();
    EXPECT_EQ(bar.Label1(3).Caption(), weekdays[choice]) << choice;
  }
  // On the top bar (its flag not "0") the box stays empty.
  s.KanbanBarFlags = "11010000";
  ShowBar();
  EXPECT_EQ(bar.Label1(1).Caption(), "");

  struct PageCase {
    const char* format;
    long body, rows;
    const char* caption;
    long bodyAfter;
  } pages[] = {{"1\\x", 41, 20, "页码：1/3", 41},   {"0\\x", 0, 20, "1/1", 20},       {"2\\x", 45, 10, "第1页，共5页", 45},
               {"-1\\abc", 45, 10, "abc", 45},      {"-1\\a\\b", 45, 10, "a", 45},     {"ab", 45, 10, "1/1", 45},
               {"0\\x", 45, 0, "1/1", 45}};
  for (const PageCase& c : pages) {
    s.PageNumberFormat = c.format;
    s.BodyRows = c.body;
    s.ScrollRows = static_cast<std::int16_t>(c.rows);
    ShowBar();
    EXPECT_EQ(bar.Label1(4).Caption(), c.caption) << c.format << " " << c.body;
    EXPECT_EQ(s.BodyRows, c.bodyAfter) << c.format;
  }
}

// The colour of a pixel of a PNG file as 0xRRGGBB.
class Png {
 public:
  explicit Png(const std::filesystem::path& file) : surface_(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Png() { cairo_surface_destroy(surface_); }
  bool Ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }
  unsigned At(int x, int y) const {
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  }

 private:
  cairo_surface_t* surface_;
};

void WriteStripes(const std::filesystem::path& file) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 2);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 0, 0, 1, 2);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, 1, 0, 1, 2);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::filesystem::create_directories(file.parent_path());
  cairo_surface_write_to_png(s, file.c_str());
  cairo_surface_destroy(s);
}

TEST_F(BottomBarTest, DrawnBarShowsItsColourOrPictureAndThePageTextInItsBox) {
  const std::filesystem::path png = machine.Root() / "bar.png";
  qor::KanbanState& s = qor::BoardState();

  s.BarBackground = "255\\";
  ShowBar();
  forms::RenderForm(bar, png);
  {
    Png shot(png);
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot.Width(), 1920);
    EXPECT_EQ(shot.At(5, 5), 0xFF0000u);
    EXPECT_EQ(shot.At(1900, 60), 0xFF0000u);
    // The page text's dark pixels all lie inside the page box.
    const long boxLeft = bar.Picture4(4).Left() / 15, boxTop = bar.Picture4(4).Top() / 15;
    const long boxRight = boxLeft + bar.Picture4(4).Width() / 15, boxBottom = boxTop + bar.Picture4(4).Height() / 15;
    int dark = 0;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) {
        const unsigned c = shot.At(x, y);
        if (((c >> 16) & 0xFF) > 100) continue;  // the red surface and the box's window colour
        ++dark;
        EXPECT_TRUE(x >= boxLeft && x < boxRight && y >= boxTop && y < boxBottom) << x << "," << y;
        if (dark > 50) break;
      }
    EXPECT_GT(dark, 0);
  }

  WriteStripes(sys::ProgramFolder() / "picture" / "stripes.png");
  s.BarBackground = "0\\stripes.png";
  ShowBar();
  EXPECT_TRUE(bar.HasBackgroundPicture);
  forms::RenderForm(bar, png);
  {
    Png shot(png);
    EXPECT_EQ(shot.At(100, 5), 0xFF0000u);
    EXPECT_EQ(shot.At(1800, 5), 0x0000FFu);
  }

  // A hidden file and a missing one are no background: the colour, black. Neither is a picture
  // that lies outside the picture folder, named by an absolute or a relative path.
  const std::filesystem::path pictures = sys::ProgramFolder() / "picture";
  std::filesystem::copy_file(pictures / "stripes.png", pictures / ".hidden.png");
  std::filesystem::copy_file(pictures / "stripes.png", sys::ProgramFolder() / "outside.png");
  std::filesystem::create_directories(pictures / "sub");
  std::filesystem::copy_file(pictures / "stripes.png", pictures / "sub" / "inner.png");
  const std::string outside = "0\\" + (sys::ProgramFolder() / "outside.png").string();
  for (const std::string& background : {std::string("0\\gone.png"), std::string("0\\.hidden.png"), outside,
                                       std::string("0\\../outside.png"), std::string("0\\sub/inner.png")}) {
    s.BarBackground = background;
    ShowBar();
    EXPECT_FALSE(bar.HasBackgroundPicture) << background;
    forms::RenderForm(bar, png);
    EXPECT_EQ(Png(png).At(100, 5), 0x000000u) << background;
  }

  // No background at all: the surface keeps its colour from creation.
  s.BarBackground = "";
  ShowBar();
  forms::RenderForm(bar, png);
  EXPECT_EQ(Png(png).At(100, 5), 0x00FFFFu);
}

}  // namespace

namespace {

// A 32-bit bitmap of horizontal stripes, red and blue two rows each (red first, at the bottom),
// whose fourth bytes are 0 as most programs leave them (Windows draws those bytes as unused).
void WriteBitmapStripes(const std::filesystem::path& file, int width, int height) {
  std::string pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels += (y / 2) % 2 == 0 ? std::string("\0\0\xFF\0", 4) : std::string("\xFF\0\0\0", 4);
  auto le = [](std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  std::string bmp = "BM";
  le(bmp, static_cast<std::uint32_t>(54 + pixels.size()), 4);
  le(bmp, 0, 4);
  le(bmp, 54, 4);
  le(bmp, 40, 4);
  le(bmp, static_cast<std::uint32_t>(width), 4);
  le(bmp, static_cast<std::uint32_t>(height), 4);
  le(bmp, 1, 2);
  le(bmp, 32, 2);
  le(bmp, 0, 4);  // no compression: the fourth byte is no alpha
  le(bmp, static_cast<std::uint32_t>(pixels.size()), 4);
  le(bmp, 2835, 4);
  le(bmp, 2835, 4);
  le(bmp, 0, 4);
  le(bmp, 0, 4);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bmp << pixels;
}

TEST_F(BottomBarTest, ABitmapBackgroundIsDrawnStretchedAndNothingElse) {
  WriteBitmapStripes(sys::ProgramFolder() / "picture" / "stripes.bmp", 64, 16);
  qor::BoardState().BarBackground = "0\\stripes.bmp";
  ShowBar();
  ASSERT_TRUE(bar.HasBackgroundPicture);
  const std::filesystem::path png = machine.Root() / "bar.png";
  forms::RenderForm(bar, png);
  Png shot(png);
  ASSERT_TRUE(shot.Ok());
  // The 16 rows stretched over the bar's 67: every pixel outside the page box is the red or the
  // blue of the stripes or a blend of the two; no surface colour and no copy of the picture.
  const long boxLeft = bar.Picture4(4).Left() / 15, boxRight = boxLeft + bar.Picture4(4).Width() / 15 + 1;
  int foreign = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); x += 7) {
      if (x >= boxLeft - 1 && x <= boxRight) continue;
      const unsigned c = shot.At(x, y);
      if ((c & 0x00FF00) != 0 || ((c >> 16) & 0xFF) + (c & 0xFF) < 250) ++foreign;
    }
  EXPECT_EQ(foreign, 0);
  // A bitmap's rows run from the bottom up: its first two rows, red, are the bar's last.
  EXPECT_EQ(shot.At(30, 1), 0x0000FFu);
  EXPECT_EQ(shot.At(30, shot.Height() - 2), 0xFF0000u);
}

TEST_F(BottomBarTest, ABoxOverAPictureShowsNoSeamAtItsEdges) {
  WriteBitmapStripes(sys::ProgramFolder() / "picture" / "stripes.bmp", 8, 12);
  qor::BoardState().BarBackground = "0\\stripes.bmp";
  qor::BoardState().BottomBarHeight = 1500;
  ShowBar();
  bar.picturefourRefresh(4);
  const forms::PictureBox& box = bar.Picture4(4);
  const std::filesystem::path with = machine.Root() / "with.png", without = machine.Root() / "without.png";
  forms::RenderForm(bar, with);
  bar.Picture4(4).Visible = false;
  forms::RenderForm(bar, without);
  Png a(with), b(without);
  ASSERT_TRUE(a.Ok() && b.Ok());
  // The box's first and last rows and its last column (the text lies at its top-left) equal the
  // surface behind them (but for the rounding of the picture's stretch).
  auto near = [](unsigned a, unsigned b) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) return false;
    return true;
  };
  const int left = static_cast<int>(std::lround(box.Left() / 15.0)), top = static_cast<int>(std::lround(box.Top() / 15.0));
  const int right = left + static_cast<int>(std::lround(box.Width() / 15.0)) - 1;
  const int bottom = top + static_cast<int>(std::lround(box.Height() / 15.0)) - 1;
  for (int x = left; x <= right; ++x) {
    EXPECT_PRED2(near, a.At(x, top), b.At(x, top)) << x << "," << top;
    EXPECT_PRED2(near, a.At(x, bottom), b.At(x, bottom)) << x << "," << bottom;
  }
  for (int y = top - 1; y <= bottom + 1; ++y) {
    EXPECT_PRED2(near, a.At(right, y), b.At(right, y)) << right << "," << y;
    EXPECT_PRED2(near, a.At(left - 1, y), b.At(left - 1, y)) << left - 1 << "," << y;
  }
}

}  // namespace

namespace {

TEST_F(BottomBarTest, TheMarqueeBoxFitsItsTextAndLeavesThePageBoxShowingFromTheLoadOn) {
  qor::KanbanState& s = qor::BoardState();
  s.MarqueeText = "今日产量";
  s.PageNumberFormat = "2\\第X页，共Y页";
  s.ScrollRows = 10;
  s.BodyRows = 45;
  ShowBar();  // no marquee step has run yet
  const forms::PictureBox& marquee = bar.Picture2;
  const forms::PictureBox& page = bar.Picture4(4);
  ASSERT_TRUE(marquee.Visible());
  ASSERT_TRUE(page.Visible());
  EXPECT_EQ(bar.Label1(4).Caption(), "第1页，共5页");
  // The text in its own font (18 points by default) with its box round it.
  EXPECT_EQ(bar.Label2.Font.Size, 18);
  EXPECT_EQ(marquee.Height(), bar.Label2.Height() + 40);
  EXPECT_EQ(page.Height(), bar.Label1(4).Height() + 40);
  // Neither box lies over the other, and both lie on the bar.
  const bool apart = marquee.Left() >= page.Left() + page.Width() || page.Left() >= marquee.Left() + marquee.Width() ||
                     marquee.Top() >= page.Top() + page.Height() || page.Top() >= marquee.Top() + marquee.Height();
  EXPECT_TRUE(apart) << marquee.Left() << " " << page.Left() << "+" << page.Width();
  EXPECT_LE(marquee.Left() + marquee.Width(), bar.Width());
  EXPECT_LE(marquee.Top() + marquee.Height(), bar.Height());
  // A place saved for the marquee box is kept.
  Store("ScrollBar", "pictureleft5", "3000");
  Store("ScrollBar", "picturetop5", "120");
  ShowBar();
  EXPECT_EQ(marquee.Left(), 3000);
  EXPECT_EQ(marquee.Top(), 120);
}

// At a first start, with no place and no colour saved, the boxes on the bar lie apart in a row in the
// order of their items, the marquee last, centred across the screen, and their texts read on the
// bar's colour: white on the black of the defaults, black on a white bar.
TEST_F(BottomBarTest, AtAFirstStartTheBoxesLieApartInTheirOrderAndReadOnTheBar) {
  qor::KanbanState& s = qor::BoardState();
  s.KanbanBarFlags = "00000011";  // the title, the clocks and the weekday on this bar
  s.TitleText3 = "生产看板";
  s.DateTimeFormat1 = "0\\日期:yyyy年mm月dd日";
  s.DateTimeFormat2 = "3\\时间:hh:mm:ss";
  s.WeekdayFormat = "0\\星期";
  s.PageNumberFormat = "1\\页码：X/Y";
  s.MarqueeText = "安全生产";
  for (const auto& [background, text] : {std::pair{"\\", 0xFFFFFFL}, std::pair{"16777215\\", 0L}}) {
    SCOPED_TRACE(background);
    s.BarBackground = background;
    ShowBar();
    const forms::PictureBox* boxes[] = {&bar.Picture4(0), &bar.Picture4(1), &bar.Picture4(2), &bar.Picture4(3),
                                        &bar.Picture4(4), &bar.Picture2};
    const forms::Label* labels[] = {&bar.Label1(0), &bar.Label1(1), &bar.Label1(2), &bar.Label1(3), &bar.Label1(4),
                                    &bar.Label2};
    for (int n = 0; n < 6; ++n) {
      ASSERT_TRUE(boxes[n]->Visible()) << n;
      EXPECT_EQ(boxes[n]->Top(), 100) << n;
      EXPECT_EQ(labels[n]->ForeColor(), text) << n;
      if (n > 0) EXPECT_EQ(boxes[n - 1]->Left() + boxes[n - 1]->Width() + 200, boxes[n]->Left()) << n;
    }
    const long row = boxes[5]->Left() + boxes[5]->Width() - boxes[0]->Left();
    EXPECT_EQ(boxes[0]->Left(), (28800 - row) / 2);
  }
  // A colour saved for a box holds.
  Store("ScrollBar", "colour1", "255");
  ShowBar();
  EXPECT_EQ(bar.Label1(1).ForeColor(), 255);
}

// The marquee box without a saved place stands centred on the bar; it moves beside the page box
// only when the two would overlap, not when the page box stands elsewhere.
TEST_F(BottomBarTest, TheMarqueeBoxStaysCentredWhenThePageBoxStandsElsewhere) {
  qor::KanbanState& s = qor::BoardState();
  s.MarqueeText = "今日产量";
  Store("ScrollBar", "pictureleft4", "500");
  Store("ScrollBar", "picturetop4", "100");
  ShowBar();
  const forms::PictureBox& marquee = bar.Picture2;
  const forms::PictureBox& page = bar.Picture4(4);
  ASSERT_TRUE(marquee.Visible());
  ASSERT_EQ(page.Left(), 500);
  EXPECT_EQ(marquee.Left(), (28800 - marquee.Width()) / 2);
  EXPECT_EQ(marquee.Top(), 100);
}

// A wide marquee box without a saved place, against the page box saved at places across it: the
// marquee stays centred exactly when the two are apart (touching edges are apart), and wherever it
// ends up neither box lies over the other and the marquee lies on the bar.
TEST_F(BottomBarTest, AWideMarqueeBoxMovesOnlyForAPageBoxOverIt) {
  qor::KanbanState& s = qor::BoardState();
  s.MarqueeText = "今日产量";
  s.MarqueeWidth = 12000;
  s.BottomBarHeight = 1500;  // room for a row under the marquee
  ShowBar();
  const forms::PictureBox& marquee = bar.Picture2;
  const forms::PictureBox& page = bar.Picture4(4);
  ASSERT_TRUE(marquee.Visible());
  ASSERT_TRUE(page.Visible());
  ASSERT_EQ(marquee.Width(), 12000);
  const long centred = (28800 - 12000) / 2, right = centred + 12000, width = page.Width();
  const long under = marquee.Top() + marquee.Height();
  struct Case {
    const char* what;
    long left, top;
    bool apart;
  } cases[] = {
      {"left of it", centred - width - 200, 100, true},
      {"ending at its left edge", centred - width, 100, true},
      {"over its left edge", centred - width / 2, 100, false},
      {"inside its left end", centred + 1, 100, false},
      {"in its middle", 14400 - width / 2, 100, false},
      {"inside its right end", right - width - 1, 100, false},
      {"over its right edge", right - width / 2, 100, false},
      {"starting at its right edge", right, 100, true},
      {"right of it", right + 500, 100, true},
      {"in its middle on the row under it", 14400 - width / 2, under, true},
      {"in its middle, reaching into its row", 14400 - width / 2, under - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store("ScrollBar", "pictureleft4", std::to_string(c.left));
    Store("ScrollBar", "picturetop4", std::to_string(c.top));
    ShowBar();
    ASSERT_EQ(page.Left(), c.left);
    ASSERT_EQ(page.Top(), c.top);
    EXPECT_EQ(marquee.Left() == centred, c.apart) << marquee.Left();
    EXPECT_EQ(marquee.Top(), 100);
    const bool apart = marquee.Left() >= page.Left() + page.Width() || page.Left() >= marquee.Left() + marquee.Width() ||
                       marquee.Top() >= page.Top() + page.Height() || page.Top() >= marquee.Top() + marquee.Height();
    EXPECT_TRUE(apart) << marquee.Left() << " " << page.Left() << "+" << page.Width();
    EXPECT_GE(marquee.Left(), 0);
    EXPECT_LE(marquee.Left() + marquee.Width(), bar.Width());
  }
}

}  // namespace

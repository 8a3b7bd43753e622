// The bottom bar while it is shown: its clock, its marquee, the repaint of its boxes over the
// background picture, and the topmost keeper, on the virtual clock.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <string>

#include "addin/kanban/bar_box_refresh.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/marquee.h"
#include "addin/kanban/status_bars.h"
#include "platform/forms/desktop.h"
#include "platform/forms/render_form.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/vb/dates.h"
#include "tests/addin/kanban/bar_fixture.h"

namespace {

using kanbantest::PixelAt;

class BarClockTest : public kanbantest::BottomBarFixture {
 protected:
  void Advance(long ms) { sys::Clock::Instance().Advance(ms); }
};

TEST_F(BarClockTest, TheClockRenewsTheDateTimeAndWeekdayBoxesEvery980Ms) {
  sys::Clock::Instance().UseVirtual(vb::SerialOfDay(2024, 3, 5) + vb::SerialOfTime(8, 5, 9) + 0.5 / 86400);
  qor::KanbanState& s = qor::BoardState();
  s.DateTimeFormat1 = "3\\hh:mm:ss";
  s.DateTimeFormat2 = "4\\hh:mm";
  s.WeekdayFormat = "2\\ddd";
  s.KanbanBarFlags = "11000010";
  ShowBar();
  Advance(970);
  EXPECT_EQ(bar.Label1(1).Caption(), "时间：08:05:09");
  Advance(10);
  EXPECT_EQ(bar.Label1(1).Caption(), "时间：08:05:10");
  EXPECT_EQ(bar.Label1(2).Caption(), "时间：08:05");
  EXPECT_EQ(bar.Label1(3).Caption(), "Tue");
  EXPECT_EQ(bar.Picture4(1).Width(), bar.Label1(1).Width() + 300);
  // Position 4 on: the item is the top bar's, box 1 is emptied at the next tick.
  s.KanbanBarFlags = "11010010";
  Advance(980);
  EXPECT_EQ(bar.Label1(1).Caption(), "");
}

TEST_F(BarClockTest, TheMarqueeSpeedGivesTheStepIntervalAndOutOfRangeSpeedsBecomeFive) {
  struct Case {
    int speed;
    long interval;
    int kept;
  } cases[] = {{3, 333, 3}, {16, 62, 16}, {50, 20, 50}, {7, 143, 7}, {0, 200, 5}, {51, 200, 5}, {-3, 200, 5}, {-50, 200, 5}};
  for (const Case& c : cases) {
    std::int16_t speed = static_cast<std::int16_t>(c.speed);
    EXPECT_EQ(qor::MarqueeInterval(speed), c.interval) << c.speed;
    EXPECT_EQ(speed, c.kept) << c.speed;
  }
  // Through the bar: the first step comes after a second and sets the interval in the state.
  qor::BoardState().MarqueeText = "news";
  qor::BoardState().MarqueeSpeed = 0;
  ShowBar();
  Advance(1000);
  EXPECT_EQ(bar.Timer1.Interval(), 200);
  EXPECT_EQ(qor::BoardState().MarqueeSpeed, 5);
}

TEST_F(BarClockTest, EachModeMovesTheTextItsOwnWay) {
  // Box 5000 wide, text 2000 wide, starting at 240.
  long left = 240;
  long steps = 0;
  while (left <= 5000) {
    left = qor::MarqueeLeft(0, left, 2000, 5000);
    ++steps;
  }
  EXPECT_EQ(left, 5040);
  EXPECT_EQ(steps, 48);
  EXPECT_EQ(qor::MarqueeLeft(0, 5040, 2000, 5000), -2000);
  EXPECT_EQ(qor::MarqueeLeft(0, 5000, 2000, 5000), 5100);
  EXPECT_EQ(qor::MarqueeLeft(1, 240, 2000, 5000), 140);
  EXPECT_EQ(qor::MarqueeLeft(1, -1960, 2000, 5000), 4900);
  EXPECT_EQ(qor::MarqueeLeft(2, 240, 2000, 5000), 1500);
  EXPECT_EQ(qor::MarqueeLeft(2, 240, 6000, 5000), -500);
  EXPECT_EQ(qor::MarqueeLeft(5, 240, 2000, 5000), 240);

  // On the bar: mode 2 centres once and stops; mode 5 stays and runs on; no text stops at once.
  struct Case {
    int mode;
    const char* text;
    bool running, boxShown;
  } cases[] = {{2, "news", false, true}, {5, "news", true, false}, {0, "", false, false}};
  for (const Case& c : cases) {
    qor::BoardState().MarqueeMode = static_cast<std::int16_t>(c.mode);
    qor::BoardState().MarqueeText = c.text;
    qor::BoardState().MarqueeWidth = 5000;
    ShowBar();
    bar.Label2.AutoSize = false;
    bar.Label2.Width = 2000;
    Advance(1000);
    EXPECT_EQ(bar.Timer1.Enabled(), c.running) << c.mode;
    if (c.mode == 2) EXPECT_EQ(bar.Label2.Left(), 1500);
    if (c.mode == 5) EXPECT_EQ(bar.Label2.Left(), 240);
    if (!c.boxShown && c.mode != 5) EXPECT_FALSE(bar.Picture2.Visible()) << c.mode;
  }
}

TEST_F(BarClockTest, ThePieceBehindABoxFollowsHowTheBarStretchesItsPicture) {
  struct Case {
    double surfaceW, surfaceH, pictureW, pictureH, x, y, w, h;
    double sourceX, sourceY, drawnW, drawnH;
  } cases[] = {
      {6000, 1000, 18000, 1500, 9000, 100, 1500, 400, 9000, 100, 1500, 400},   // picture larger both ways
      {6000, 3000, 18000, 1000, 900, 600, 1500, 400, 900, 200, 1500, 1200},    // surface higher
      {18000, 1000, 6000, 1000, 9000, 100, 1500, 400, 3000, 100, 4500, 400},   // surface wider
      {18000, 2000, 6000, 1000, 9000, 500, 1500, 400, 3000, 250, 4500, 800},   // surface larger both ways
  };
  for (const Case& c : cases) {
    const qor::BackgroundPiece p = qor::PieceBehindBox(c.surfaceW, c.surfaceH, c.pictureW, c.pictureH, c.x, c.y, c.w, c.h);
    EXPECT_DOUBLE_EQ(p.sourceX, c.sourceX);
    EXPECT_DOUBLE_EQ(p.sourceY, c.sourceY);
    EXPECT_DOUBLE_EQ(p.drawnWidth, c.drawnW);
    EXPECT_DOUBLE_EQ(p.drawnHeight, c.drawnH);
    EXPECT_DOUBLE_EQ(p.sourceWidth, c.w);
    EXPECT_DOUBLE_EQ(p.sourceHeight, c.h);
  }
}

TEST_F(BarClockTest, ABoxShowsTheBarsPictureBehindItOrTheSurfacesColour) {
  // Vertical stripes 10 pixels wide, red and blue, 960 × 100 pixels: stretched twice across the bar.
  const std::filesystem::path folder = sys::ProgramFolder() / "picture";
  std::filesystem::create_directories(folder);
  cairo_surface_t* stripes = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 960, 100);
  cairo_t* cr = cairo_create(stripes);
  for (int x = 0; x < 960; x += 10) {
    if ((x / 10) % 2 == 0) cairo_set_source_rgb(cr, 1, 0, 0);
    else cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, x, 0, 10, 100);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(stripes, (folder / "stripes.png").c_str());
  cairo_surface_destroy(stripes);

  qor::KanbanState& s = qor::BoardState();
  s.BarBackground = "0\\stripes.png";
  s.DateTimeFormat2 = "2\\x";
  s.KanbanBarFlags = "11000010";
  ShowBar();
  Advance(980);
  ASSERT_TRUE(bar.Picture4(2).Visible());
  const std::filesystem::path shot = machine.Root() / "bar.png";
  forms::RenderForm(bar, shot);
  const int boxLeft = static_cast<int>(bar.Picture4(2).Left() / 15), boxTop = static_cast<int>(bar.Picture4(2).Top() / 15);
  const int textRight = boxLeft + static_cast<int>(bar.Label1(2).Width() / 15);
  for (int x = textRight + 2; x < boxLeft + static_cast<int>(bar.Picture4(2).Width() / 15) - 1; ++x) {
    if (x % 20 == 0 || x % 20 == 19) continue;  // the edges of a stripe may blend
    const unsigned expected = ((x / 2) / 10) % 2 == 0 ? 0xFF0000u : 0x0000FFu;
    EXPECT_EQ(PixelAt(shot, x, boxTop + 5), expected) << x;
  }

  // No picture: the box takes the surface's back colour at every refresh.
  s.BarBackground = "255\\";
  ShowBar();
  bar.Picture1.BackColor = 0x00FF00;
  Advance(980);
  EXPECT_EQ(bar.Picture4(2).BackColor(), 0x00FF00);
}

TEST_F(BarClockTest, OneSecondAfterTheBarShowsTheLogoWindowStandsFirstAndTheBarSecond) {
  w.Show(forms::vbModeless);
  w.Timer2.Enabled = false;
  ShowBar();
  Advance(1000);
  const std::vector<forms::WindowInfo> windows = forms::Windows();
  ASSERT_GE(windows.size(), 2u);
  EXPECT_EQ(windows[0].name, "Frm_workarea");
  EXPECT_EQ(windows[1].name, "Frm_ScrollBar");
  EXPECT_TRUE(windows[1].topmost);
  EXPECT_FALSE(bar.Timer2.Enabled());
}

}  // namespace

// The top status bar on the virtual clock and screen: its captions by the format choices, where the
// load puts it, its background, the layout from [ScrollBarup] read afresh at every pass, the box
// repaint over the background picture, the clock and topmost timers, and the mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/kanban/bar_captions.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "common/settings_file.h"
#include "platform/forms/constants.h"
#include "platform/forms/form_actions.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/system/screen.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/xl/model/application.h"
#include "tests/addin/kanban/bar_fixture.h"
#include "tests/support/temp_machine.h"

namespace {

namespace fs = std::filesystem;

constexpr long kCyan = 0xFFFF00;
constexpr long kBarWidth = 28800;  // 1920 pixels of 15 twips

void Store(const char* section, const std::string& key, const std::string& value) {
  qor::AccessIniFile("write", qor::SettingsFile(), section, key, value);
}
std::string Read(const char* section, const std::string& key) {
  return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), section, key, "-"));
}

// A picture file of the picture folder: a JPEG header of that pixel size (enough for the loader),
// or bytes that are no picture.
void WriteJpeg(const std::string& name, int width, int height) {
  fs::create_directories(sys::ProgramFolder() / "picture");
  const unsigned char bytes[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, static_cast<unsigned char>(height >> 8),
                                 static_cast<unsigned char>(height & 0xFF), static_cast<unsigned char>(width >> 8),
                                 static_cast<unsigned char>(width & 0xFF), 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01,
                                 0x03, 0x11, 0x01, 0xFF, 0xD9};
  std::ofstream(sys::ProgramFolder() / "picture" / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class TopBarTest : public kanbantest::BarFixture<qor::Frm_ScrollBar_up> {
 protected:
  void SetUp() override {
    sys::SetScreen(sys::ScreenMetrics{});
    BarFixture::SetUp();
    qor::BoardState().KanbanBarFlags = "11111111";
  }
  void TearDown() override {
    w.rules_font(1).Checked = false;
    w.rules_font(3).Checked = false;
    BarFixture::TearDown();
  }
  // The kanban window shown, its own timers (start-up chores, board start) kept still.
  void ShowKanbanWindow() {
    w.Show(forms::vbModeless);
    for (forms::Timer* t : {&w.Timer1, &w.Timer2, &w.Timer3, &w.Timer4}) t->Enabled = false;
  }
  // One clock pass, as the 980 ms timer runs it.
  void Tick() { sys::Clock::Instance().Advance(980); }
  // Actions on the shown bar as the host script writes them; they must all be done.
  void Act(const std::string& actions) {
    std::vector<forms::FormAction> parsed;
    std::string error;
    ASSERT_TRUE(forms::ParseFormActions(actions, parsed, &error)) << error;
    for (const forms::FormAction& a : parsed) ASSERT_TRUE(forms::ApplyFormAction(bar, a, &error)) << error;
  }
  bool Popped(const std::string& caption) const {
    for (const std::string& line : driver.Lines())
      if (line.rfind("menu [" + caption + "]", 0) == 0) return true;
    return false;
  }
};

TEST_F(TopBarTest, CaptionsFollowTheChoiceAndTheFlag) {
  const double wednesday = vb::SerialOfDay(2025, 3, 5) + vb::SerialOfTime(14, 5, 9);
  const double monday = vb::SerialOfDay(2025, 3, 3);
  struct Case {
    int box;
    const char* choice;
    const char* flags;
    double now;
    const char* caption;
  } cases[] = {
      {1, "3\\时间:hh:mm:ss", "00010000", wednesday, "时间：14:05:09"},
      {1, "0\\日期:yyyy年mm月dd日", "00010000", wednesday, "日期：2025年03月05日"},
      {2, "1\\日期:yyyy年m月d日", "00001000", wednesday, "日期：2025年3月5日"},
      {2, "6\\yyyy-mm-dd hh:mm", "00001000", wednesday, "2025-03-05  14:05"},
      {1, "7\\mm-dd hh:mm", "00010000", wednesday, "03-05  14:05"},
      {1, "-1\\欢迎", "00010000", wednesday, "欢迎"},
      {1, "-1\\欢迎", "00000000", wednesday, ""},
      {1, "-1\\欢迎", "00020000", wednesday, ""},  // only "1" shows an item on the top bar
      {1, "x\\typed\\more", "00010000", wednesday, "typed"},
      {1, "8\\x", "00010000", wednesday, ""},
      {1, "-2\\x", "00010000", wednesday, ""},
      {3, "3\\x", "00000100", wednesday, ""},
      {1, "ab", "00010000", wednesday, ""},
      {1, "abc", "00010000", wednesday, ""},
      {3, "0\\星期", "00000100", monday, "星期一"},
      {3, "1\\Sunday", "00000100", monday, "Monday"},
      {3, "2\\Sun", "00000100", monday, "Mon"},
      {2, "3\\x", "0001", wednesday, ""},  // a short flag text from a page row: position 5 reads "0"
  };
  for (const Case& c : cases) {
    qor::KanbanState s;
    s.KanbanBarFlags = c.flags;
    (c.box == 1 ? s.DateTimeFormat1 : c.box == 2 ? s.DateTimeFormat2 : s.WeekdayFormat) = c.choice;
    EXPECT_EQ(qor::TopBarClockCaption(s, c.box, c.now), c.caption) << c.box << " " << c.choice << " " << c.flags;
  }
  // Through the load, on the virtual clock.
  sys::Clock::Instance().UseVirtual(wednesday);
  qor::BoardState().DateTimeFormat1 = "3\\时间:hh:mm:ss";
  qor::BoardState().WeekdayFormat = "1\\x";
  ShowBar();
  EXPECT_EQ(bar.Label1(1).Caption(), "时间：14:05:09");
  EXPECT_EQ(bar.Label1(3).Caption(), "Wednesday");
  EXPECT_TRUE(bar.Picture4(1).Visible());
}

TEST_F(TopBarTest, TheLoadSizesAndPlacesTheBarAndShowsOnlyBoxesWithText) {
  struct Case {
    int height;
    long expected;
  } heights[] = {{50, 100}, {0, 100}, {-5, 100}, {600, 600}};
  for (const Case& c : heights) {
    qor::BoardState().TopBarHeight = static_cast<std::int16_t>(c.height);
    ShowBar();
    EXPECT_EQ(bar.Height(), c.expected) << c.height;
    EXPECT_EQ(bar.barHeight, c.expected) << c.height;
    EXPECT_EQ(bar.Left(), 0);
    EXPECT_EQ(bar.Top(), 0);
    EXPECT_EQ(bar.Width(), kBarWidth);
    EXPECT_EQ(bar.extendedBarWidth, 0);
    EXPECT_EQ(bar.Picture1.Width(), kBarWidth);
    EXPECT_EQ(bar.Picture1.Height(), c.expected);
  }
  // Title 2's label stands off its box's corner; the others sit in it.
  EXPECT_EQ(bar.Label1(5).Left(), 240);
  EXPECT_EQ(bar.Label1(5).Top(), 15);
  EXPECT_EQ(bar.Label1(4).Left(), 0);
  // Positions 1 and 2 on, both titles empty: no box.
  qor::BoardState().KanbanBarFlags = "11000001";
  qor::BoardState().TitleText3 = "三";
  qor::BoardState().DateTimeFormat1 = "3\\x";
  ShowBar();
  for (int box = 0; box <= 5; ++box) EXPECT_FALSE(bar.Picture4(box).Visible()) << box;

  // On the extended screen the host window's left (points) gives the bar's left in twips.
  w.rules_font(3).Checked = true;
  app.SetLeft(1440);
  ShowBar();
  EXPECT_EQ(bar.Left(), 28800);
  EXPECT_EQ(bar.Top(), 0);
  EXPECT_EQ(bar.extendedBarWidth, kBarWidth);
}

TEST_F(TopBarTest, TheClockRenewsTitlesOneAndTwoAndTheTimeButTitleThreeOnlyAtLoad) {
  sys::Clock::Instance().UseVirtual(vb::SerialOfDay(2025, 3, 5) + vb::SerialOfTime(23, 59, 59) + 0.5 / 86400);
  qor::KanbanState& s = qor::BoardState();
  s.TitleText1 = "生产看板";
  s.TitleText3 = "一车间";
  s.DateTimeFormat1 = "3\\x";
  s.DateTimeFormat2 = "0\\x";
  ShowBar();
  EXPECT_EQ(bar.Label1(4).Caption(), "生产看板");
  EXPECT_EQ(bar.Label1(5).Caption(), "");
  s.TitleText1 = "二号线";
  s.TitleText2 = "安全";
  s.TitleText3 = "三车间";
  Tick();
  EXPECT_EQ(bar.Label1(4).Caption(), "二号线");
  EXPECT_EQ(bar.Label1(5).Caption(), "安全");
  EXPECT_TRUE(bar.Picture4(5).Visible());
  EXPECT_EQ(bar.Label1(0).Caption(), "一车间");
  // After midnight the date box shows the new day.
  EXPECT_EQ(bar.Label1(1).Caption(), "时间：00:00:00");
  EXPECT_EQ(bar.Label1(2).Caption(), "日期：2025年03月06日");
  EXPECT_EQ(bar.Picture4(1).Width(), bar.Label1(1).Width() + 300);
  // A title emptied, or its flag cleared, hides its box within one pass.
  s.TitleText2 = "";
  s.KanbanBarFlags = "01111111";
  Tick();
  EXPECT_FALSE(bar.Picture4(4).Visible());
  EXPECT_FALSE(bar.Picture4(5).Visible());
  ShowBar();
  EXPECT_EQ(bar.Label1(0).Caption(), "三车间");
}

TEST_F(TopBarTest, TheTopmostTimerFiresOnceOneSecondAfterTheLoad) {
  ShowBar();
  w.SetTopmost(false);
  sys::Clock::Instance().Advance(990);
  EXPECT_FALSE(bar.Topmost());
  sys::Clock::Instance().Advance(10);
  EXPECT_TRUE(bar.Topmost());
  EXPECT_TRUE(w.Topmost());
  EXPECT_FALSE(bar.Timer2.Enabled());
  bar.SetTopmost(false);
  sys::Clock::Instance().Advance(3000);
  EXPECT_FALSE(bar.Topmost());
}

TEST_F(TopBarTest, TheBackgroundIsAColourOrAPictureOrNothing) {
  qor::BoardState().TitleText1 = "生产看板";
  WriteJpeg("logo.jpg", 400, 30);
  fs::create_directories(sys::ProgramFolder() / "picture");
  std::ofstream(sys::ProgramFolder() / "picture" / "notes.jpg") << "no picture";
  struct Case {
    const char* background;
    bool picture;
    long colour;  // -1: the colours from creation (surface cyan, boxes the window colour)
  } cases[] = {{"16777215\\", false, 0xFFFFFF}, {"255\\gone.jpg", false, 255}, {"0\\logo.jpg", true, -1},
               {"\\", false, 0},                {"abc", false, -1},            {"", false, -1},
               {"0\\notes.jpg", false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    qor::BoardState().BarBackground = c.background;
    ShowBar();
    EXPECT_EQ(bar.backgroundIsPicture, c.picture);
    EXPECT_EQ(bar.Picture1.Picture().empty(), !c.picture);
    EXPECT_EQ(bar.Picture3.Picture().empty(), !c.picture);
    const long surface = c.colour < 0 ? kCyan : c.colour;
    const long box = c.colour < 0 ? forms::vbWindowBackground : c.colour;
    EXPECT_EQ(bar.Picture1.BackColor(), surface);
    if (c.colour >= 0) EXPECT_EQ(bar.BackColor(), c.colour);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(bar.Picture4(i).BackColor(), box) << i;
    // The layout is done all the same: title 1 shows in its box.
    EXPECT_TRUE(bar.Picture4(4).Visible());
    if (c.picture) {
      // The picture stretched over the surface, which stays the window's size.
      ASSERT_FALSE(bar.Picture1.Drawing().empty());
      const forms::Drawn& drawn = bar.Picture1.Drawing().back();
      EXPECT_EQ(drawn.kind, forms::Drawn::Kind::Picture);
      EXPECT_EQ(drawn.x2 - drawn.x1, kBarWidth);
      EXPECT_EQ(bar.Picture1.Width(), kBarWidth);
      EXPECT_EQ(bar.Picture1.Height(), 30 * 15);  // the picture is higher than the 100-twip bar
    }
  }
}

// With no places saved, the boxes with text lie apart in a row in the order of their items, centred
// across the screen; a box with a saved place keeps it and leaves the row.
TEST_F(TopBarTest, BoxesWithoutSavedPlacesLieApartInTheOrderOfTheirItems) {
  qor::KanbanState& s = qor::BoardState();
  s.KanbanBarFlags = "11111111";
  s.TitleText1 = "生产看板";
  s.TitleText2 = "一车间";
  s.DateTimeFormat1 = "3\\时间:hh:mm:ss";
  ShowBar();
  // Title 1 (box 4), title 2 (box 5), then date/time 1 (box 1).
  const int shown[] = {4, 5, 1};
  for (int i = 1; i < 3; ++i) {
    const forms::PictureBox& before = bar.Picture4(shown[i - 1]);
    EXPECT_EQ(before.Left() + before.Width() + 200, bar.Picture4(shown[i]).Left()) << shown[i];
  }
  const long row = bar.Picture4(1).Left() + bar.Picture4(1).Width() - bar.Picture4(4).Left();
  EXPECT_EQ(bar.Picture4(4).Left(), (kBarWidth - row) / 2);
  Store("ScrollBarup", "pictureleft4", "300");
  Tick();
  EXPECT_EQ(bar.Picture4(4).Left(), 300);
  EXPECT_EQ(bar.Picture4(5).Left() + bar.Picture4(5).Width() + 200, bar.Picture4(1).Left());
}

TEST_F(TopBarTest, TheLayoutPassReadsPlacesAndFontsAtEveryPass) {
  constexpr long kHigh = 1200;
  qor::BoardState().TitleText1 = "生产看板";
  qor::BoardState().TopBarHeight = kHigh;
  ShowBar();
  forms::PictureBox& box = bar.Picture4(4);
  forms::Label& label = bar.Label1(4);
  EXPECT_EQ(box.Top(), 100);
  EXPECT_EQ(box.Left(), (kBarWidth - label.Width()) / 2);
  EXPECT_EQ(box.Width(), label.Width() + 300);
  EXPECT_EQ(box.Height(), label.Height() + 40);
  EXPECT_EQ(label.Font.Name, "宋体");
  EXPECT_EQ(label.ForeColor(), 0xFFFFFF);  // no colour saved: white on the black bar
  EXPECT_FALSE(label.Font.Italic);
  EXPECT_EQ(label.Font.Weight(), 400);
  EXPECT_EQ(label.Font.Charset, 134);
  EXPECT_EQ(label.Font.Size, 18);
  EXPECT_EQ(box.Font.Size, 18);

  const long lw = label.Width(), lh = label.Height();
  const std::string lastTop = std::to_string(kHigh - lh - 1), edgeLeft = std::to_string(kBarWidth + lw - 1);
  struct Case {
    std::string left, top;
    long expectedLeft, expectedTop;  // left -1: centred
  } cases[] = {{"3000", "200", 3000, 200},         {"0", "0", -1, 100},        {"-100", "-100", -1, 100},
               {edgeLeft, lastTop, kBarWidth + lw - 1, kHigh - lh - 1},
               {std::to_string(kBarWidth + lw), std::to_string(kHigh - lh), -1, 100},
               {"abc", "x1", -1, 100},            {"2500.5", "150.5", 2500, 150}};
  for (const Case& c : cases) {
    Store("ScrollBarup", "pictureleft4", c.left);
    Store("ScrollBarup", "picturetop4", c.top);
    Tick();
    EXPECT_EQ(box.Left(), c.expectedLeft < 0 ? (kBarWidth - lw) / 2 : c.expectedLeft) << c.left;
    EXPECT_EQ(box.Top(), c.expectedTop) << c.top;
  }

  // Fonts written meanwhile reach the box at the next pass; a key that does not convert leaves
  // its property as it was.
  Store("ScrollBarup", "size4", "36");
  Store("ScrollBarup", "FontWeight4", "700");
  Store("ScrollBarup", "FontItalic4", "True");
  Store("ScrollBarup", "colour4", "255");
  Tick();
  EXPECT_EQ(label.Width(), lw * 2);
  EXPECT_EQ(box.Width(), lw * 2 + 300);
  EXPECT_EQ(label.Font.Weight(), 700);
  EXPECT_TRUE(label.Font.Italic);
  EXPECT_EQ(label.ForeColor(), 255);
  EXPECT_EQ(box.ForeColor(), 255);
  Store("ScrollBarup", "size4", "abc");
  Store("ScrollBarup", "FontItalic4", "maybe");
  Tick();
  EXPECT_EQ(label.Font.Size, 36);
  EXPECT_TRUE(label.Font.Italic);
  // Another box keeps its own keys.
  EXPECT_EQ(bar.Label1(5).Font.Size, 18);
}

TEST_F(TopBarTest, ABoxIsPaintedWithThePieceOfThePictureBehindIt) {
  qor::BoardState().TitleText1 = "生产看板";
  qor::BoardState().TopBarHeight = 600;
  Store("ScrollBarup", "pictureleft4", "300");
  Store("ScrollBarup", "picturetop4", "40");
  struct Case {
    int width, height;  // the picture in pixels; the bar is 1920 by 40
    double sourceX, sourceY, scaleX, scaleY;
  } cases[] = {{960, 20, 150, 20, 2, 2}, {3000, 100, 300, 40, 1, 1}, {960, 100, 150, 40, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    WriteJpeg("back.jpg", c.width, c.height);
    qor::BoardState().BarBackground = "0\\back.jpg";
    ShowBar();
    forms::PictureBox& box = bar.Picture4(4);
    ASSERT_EQ(box.Left(), 300);
    ASSERT_EQ(box.Top(), 40);
    bar.picturefourRefresh(4);
    ASSERT_FALSE(box.Drawing().empty());
    const forms::Drawn& drawn = box.Drawing().back();
    EXPECT_EQ(drawn.kind, forms::Drawn::Kind::Picture);
    EXPECT_NEAR(drawn.sourceX * 15, c.sourceX, 1e-6);
    EXPECT_NEAR(drawn.sourceY * 15, c.sourceY, 1e-6);
    EXPECT_NEAR(drawn.sourceWidth * 15, box.Width(), 1e-6);
    EXPECT_NEAR(drawn.x2 - drawn.x1, box.Width() * c.scaleX, 1e-6);
    EXPECT_NEAR(drawn.y2 - drawn.y1, box.Height() * c.scaleY, 1e-6);
    EXPECT_TRUE(box.Visible());
  }
  // A colour: the surface's.
  qor::BoardState().BarBackground = "65280\\";
  ShowBar();
  bar.Picture4(4).BackColor = 0;
  bar.picturefourRefresh(4);
  EXPECT_EQ(bar.Picture4(4).BackColor(), 65280);
  // An empty label: the box is left as it is.
  bar.Picture4(1).Move(10, 10, 77, 33);
  bar.Picture4(1).BackColor = 1;
  bar.picturefourRefresh(1);
  EXPECT_EQ(bar.Picture4(1).Width(), 77);
  EXPECT_EQ(bar.Picture4(1).Height(), 33);
  EXPECT_EQ(bar.Picture4(1).BackColor(), 1);
  EXPECT_FALSE(bar.Picture4(1).Visible());
}

TEST_F(TopBarTest, TheMouseOpensTheMenusDragsWhileAdjustingAndPutsTheBarBack) {
  qor::BoardState().TitleText1 = "生产看板";
  qor::BoardState().DateTimeFormat2 = "4\\x";
  qor::BoardState().TopBarHeight = 600;
  ShowKanbanWindow();
  ShowBar();
  forms::PictureBox& box = bar.Picture4(4);
  const long left = box.Left(), top = box.Top();

  // Adjust off: nothing moves, nothing is written; presses and menus still act.
  qor::BoardState().PressedBarItem = 3;
  Act("down Picture4(4) 1 0 0; move Picture4(4) 1 50 10; up Picture4(4) 1 50 10; move Picture1 0 5 5");
  EXPECT_EQ(box.Left(), left);
  EXPECT_EQ(box.Top(), top);
  EXPECT_EQ(Read("ScrollBarup", "pictureleft4"), "-");
  EXPECT_EQ(Read("clocksite", "ScrollBarupleft"), "-");
  EXPECT_EQ(qor::BoardState().PressedBarItem, 10);
  Act("down Label1(2) 2 0 0; up Label1(2) 2 0 0");
  EXPECT_TRUE(Popped("运行设置"));
  EXPECT_EQ(qor::BoardState().PressedBarItem, 8);
  Act("down Picture1 2 0 0; up Picture1 2 0 0");
  EXPECT_TRUE(Popped("显示模式"));
  EXPECT_EQ(qor::BoardState().PressedBarItem, 8);

  // Adjust on: a move over the surface without a button writes the bar's place.
  w.rules_font(1).Checked = true;
  Act("move Picture1 0 5 5");
  EXPECT_EQ(Read("clocksite", "ScrollBarupleft"), "0");
  EXPECT_EQ(Read("clocksite", "ScrollBaruptop"), "0");

  // A box dragged past the edges stops at 0 and at the surface less the box, its keys written
  // at every step.
  const long right = kBarWidth - box.Width(), bottom = 600 - box.Height();
  struct Drag {
    int dx, dy;  // pixels from the box's present place
    long left, top;
  } drags[] = {{-5000, -5000, 0, 0}, {5000, 5000, right, bottom}, {-20, -2, right - 300, bottom - 30}};
  for (const Drag& d : drags) {
    Act("down Picture4(4) 1 0 0; move Picture4(4) 1 " + std::to_string(d.dx) + " " + std::to_string(d.dy));
    EXPECT_EQ(box.Left(), d.left) << d.dx;
    EXPECT_EQ(box.Top(), d.top) << d.dy;
    EXPECT_EQ(Read("ScrollBarup", "pictureleft4"), std::to_string(d.left));
    EXPECT_EQ(Read("ScrollBarup", "picturetop4"), std::to_string(d.top));
    Act("up Picture4(4) 1 0 0");
  }
  // A box wider and higher than the surface ends at a negative left and top.
  Store("ScrollBarup", "size4", "400");
  Tick();
  ASSERT_GT(box.Width(), kBarWidth);
  Act("down Label1(4) 1 0 0; move Label1(4) 1 10 0");
  EXPECT_EQ(box.Left(), kBarWidth - box.Width());
  EXPECT_EQ(box.Top(), 600 - box.Height());  // higher than the bar too
  EXPECT_EQ(Read("ScrollBarup", "pictureleft4"), std::to_string(kBarWidth - box.Width()));
  EXPECT_EQ(Read("ScrollBarup", "picturetop4"), std::to_string(600 - box.Height()));

  // The surface dragged through the system's move loop: the final place is written; the release
  // that ends the move is the move's own.
  ASSERT_TRUE(driver.Queue("drop Frm_ScrollBar_up 100 200"));
  Act("down Picture1 1 5 5; move Picture1 1 5 5");
  EXPECT_EQ(bar.Left(), 1500);
  EXPECT_EQ(Read("clocksite", "ScrollBarupleft"), "1500");
  EXPECT_EQ(Read("clocksite", "ScrollBaruptop"), "3000");
  Act("up Picture1 1 5 5");
  EXPECT_EQ(bar.Left(), 1500);
  // The next release, on the primary screen: back at the top-left corner, full width.
  bar.Height = 900;
  Act("up Picture1 1 5 5");
  EXPECT_EQ(bar.Left(), 0);
  EXPECT_EQ(bar.Top(), 0);
  EXPECT_EQ(bar.Width(), kBarWidth);
  EXPECT_EQ(bar.Height(), 600);
}

TEST_F(TopBarTest, AReleaseOnTheExtendedScreenRestoresTheSavedPlace) {
  qor::BoardState().TitleText1 = "生产看板";
  ShowKanbanWindow();
  w.rules_font(3).Checked = true;
  app.SetLeft(1440);
  ShowBar();  // loaded on the extended screen: its width is kept
  struct Case {
    const char *left, *top;
    long expectedLeft, expectedTop;
  } cases[] = {{"", "", 100, 100}, {"30000", "50", 30000, 50}, {"x1", "7", 0, 7}};
  for (const Case& c : cases) {
    Store("clocksite", "ScrollBarupleft", c.left);
    Store("clocksite", "ScrollBaruptop", c.top);
    bar.Width = 5000;
    Act("up Picture1 1 5 5");
    EXPECT_EQ(bar.Left(), c.expectedLeft) << c.left;
    EXPECT_EQ(bar.Top(), c.expectedTop) << c.top;
    EXPECT_EQ(bar.Width(), kBarWidth) << c.left;
  }
  EXPECT_TRUE(driver.MessageBoxes().empty());
  // Switched on after a load on the primary screen: the bar keeps its present width.
  w.rules_font(3).Checked = false;
  ShowBar();
  w.rules_font(3).Checked = true;
  bar.Width = 30000;
  Act("up Picture1 1 5 5");
  EXPECT_EQ(bar.extendedBarWidth, 0);
  EXPECT_EQ(bar.Width(), 30000);
  EXPECT_EQ(bar.Left(), 0);  // "x1" reads as 0
}

}  // namespace

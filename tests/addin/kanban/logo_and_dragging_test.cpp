// The mouse on the LOGO window and on the bottom bar through the UI driver: the LOGO shown and
// sized, dragged with the system's move loop, kept on the screen or not, its place saved; the
// bar's menus, its boxes dragged within the surface and the bar docked again.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "addin/kanban/bar_dragging.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "common/settings_file.h"
#include "platform/forms/form_actions.h"
#include "platform/forms/render_form.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/vb/convert.h"
#include "tests/addin/kanban/bar_fixture.h"

namespace {

namespace fs = std::filesystem;

void Store(const char* section, const std::string& key, const std::string& value) {
  qor::AccessIniFile("write", qor::SettingsFile(), section, key, value);
}
std::string Read(const char* section, const std::string& key) {
  return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), section, key, ""));
}

class MouseTest : public kanbantest::BottomBarFixture {
 protected:
  void SetUp() override {
    BarFixture::SetUp();
    w.Show(forms::vbModeless);
    w.Timer2.Enabled = false;
    w.WorkAreaScreenWidthPixels = 1920;
    w.WorkAreaScreenHeightPixels = 1080;
  }
  // Actions on a shown form as the host script writes them; they must all be done.
  void Act(forms::Form& form, const std::string& actions) {
    std::vector<forms::FormAction> parsed;
    std::string error;
    ASSERT_TRUE(forms::ParseFormActions(actions, parsed, &error)) << error;
    for (const forms::FormAction& a : parsed) ASSERT_TRUE(forms::ApplyFormAction(form, a, &error)) << error;
  }
  // A picture of the picture folder: the left half red, the right half blue.
  void TwoColours(const std::string& name, int width, int height) {
    fs::create_directories(sys::ProgramFolder() / "picture");
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, width / 2.0, height);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, width / 2.0, 0, width / 2.0, height);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(image, (sys::ProgramFolder() / "picture" / name).c_str());
    cairo_surface_destroy(image);
  }
  bool Popped(const std::string& caption) {
    const auto& lines = driver.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind("menu [" + caption + "]", 0) == 0; });
  }
};

TEST_F(MouseTest, TheLogoTakesItsPictureOrFallsBackToTheDefaultImage) {
  TwoColours("logo.png", 40, 20);
  TwoColours("a.b", 40, 20);
  std::ofstream(sys::ProgramFolder() / "picture" / "movie.avi") << "not a picture";
  struct Case {
    const char *flags, *picture, *width;
    long windowWidth, windowHeight;
    bool shown;
  } cases[] = {{"1110", "a.b", "400", 710, 710, false},       {"1110", "movie.avi", "400", 710, 710, false},
               {"1110", "missing.png", "400", 710, 710, false}, {"1110", "logo.png", "3277", 710, 710, false},
               {"1010", "logo.png", "400", 600, 300, true},     {"1010", "logo.png", "3277", 600, 300, true},
               {"1110", "logo.png", "400", 4000, 3000, true}};
  for (const Case& c : cases) {
    Store("workarea", "Clo_display0", c.width);
    w.pictureshow(c.flags, c.picture);
    EXPECT_EQ(w.Width(), c.windowWidth) << c.picture << " " << c.flags;
    EXPECT_EQ(w.Height(), c.windowHeight) << c.picture << " " << c.flags;
    EXPECT_EQ(w.Picture5.Visible(), c.shown) << c.picture;
  }
  // The last: the picture stretched over the box, red on the left, blue on the right.
  EXPECT_EQ(w.Picture5.Width(), 4000);
  const fs::path shot = machine.Root() / "logo.png";
  forms::RenderForm(w, shot);
  EXPECT_EQ(kanbantest::PixelAt(shot, 5, 100), 0xFF0000u);
  EXPECT_EQ(kanbantest::PixelAt(shot, 250, 100), 0x0000FFu);
}

// The LOGO is taken by a bare file name in the picture folder only: a stored name with a path
// reaches no other picture on the machine, even where that file is there.
TEST_F(MouseTest, ALogoNameWithAPathShowsTheDefaultImage) {
  TwoColours("logo.png", 40, 20);
  fs::create_directories(sys::ProgramFolder() / "picture" / "sub");
  const fs::path outside = machine.Root() / "abs" / "logo.png";
  fs::create_directories(outside.parent_path());
  fs::copy_file(sys::ProgramFolder() / "picture" / "logo.png", outside);
  for (const std::string& name : {outside.string(), std::string("sub/../logo.png"), std::string("../picture/logo.png")}) {
    w.pictureshow("1010", name);
    EXPECT_FALSE(w.Picture5.Visible()) << name;
    EXPECT_EQ(w.Width(), 710) << name;
  }
  w.pictureshow("1010", "logo.png");
  EXPECT_TRUE(w.Picture5.Visible());
  EXPECT_EQ(w.Width(), 600);
}

TEST_F(MouseTest, DraggingTheLogoKeepsItOnTheScreenUnlessAdjustingAndSavesItsPlace) {
  struct Case {
    bool adjust, extended;
    long left;
    const char *leftKey, *topKey;
  } cases[] = {{false, false, 28800 - 710, "clockleft", "clocktop"}, {true, true, 30000, "clockleft1", "clocktop1"}};
  for (const Case& c : cases) {
    w.rules_font(1).Checked = c.adjust;
    w.rules_font(3).Checked = c.extended;
    ASSERT_TRUE(driver.Queue("drop Frm_workarea 2000 13 500"));
    Act(w, "down Image1(0) 1 10 10; move Image1(0) 1 10 10; up Image1(0) 1 10 10");
    EXPECT_EQ(w.Left(), c.left);
    EXPECT_EQ(w.Top(), 195);
    EXPECT_EQ(Read("clocksite", c.leftKey), std::to_string(c.left));
    EXPECT_EQ(Read("clocksite", c.topKey), "195");
  }
  // No answer: the window stays; a move without a button saves where it stands.
  w.rules_font(1).Checked = false;
  w.rules_font(3).Checked = false;
  w.Move(1200, 300);
  Act(w, "move Image1(0) 0 3 3");
  EXPECT_EQ(w.Left(), 1200);
  EXPECT_EQ(Read("clocksite", "clockleft"), "1200");
  EXPECT_EQ(Read("clocksite", "clocktop"), "300");
  // A click pops up the board menu.
  Act(w, "click Image1(0)");
  EXPECT_TRUE(Popped("显示模式"));
}

TEST_F(MouseTest, ABoxIsDraggedWithinTheSurface) {
  struct Case {
    double left, top;
    long boxW, boxH, surfaceW, surfaceH;
    bool marquee;
    long expectedLeft, expectedTop;
  } cases[] = {{-50, -20, 1000, 400, 28800, 1000, false, 0, 0},       {30000, 900, 1000, 400, 28800, 1000, false, 27800, 600},
               {100, 100, 30000, 400, 28800, 1000, false, -1200, 100}, {100, 1000, 5000, 400, 28800, 1000, true, 100, 1000},
               {100, 1010, 5000, 400, 28800, 1000, true, 100, 800},    {2999.5, 200.5, 1000, 400, 28800, 1000, false, 3000, 200}};
  for (const Case& c : cases) {
    const qor::BoxPlace p = qor::ClampDraggedBox(c.left, c.top, c.boxW, c.boxH, c.surfaceW, c.surfaceH, c.marquee);
    EXPECT_EQ(p.left, c.expectedLeft) << c.left << " " << c.top;
    EXPECT_EQ(p.top, c.expectedTop) << c.left << " " << c.top;
  }
}

TEST_F(MouseTest, TheBarsMouseOpensItsMenusDragsWhileAdjustingAndDocksTheBar) {
  qor::BoardState().DateTimeFormat2 = "2\\x";
  qor::BoardState().KanbanBarFlags = "11000010";
  bar.Show(forms::vbModeless);
  const long boxLeft = bar.Picture4(2).Left();
  // Adjust off: nothing moves; a right press on box 2 opens 运行设置 and records the box.
  Act(bar, "down Picture4(2) 1 0 0; move Picture4(2) 1 50 10; up Picture4(2) 1 50 10");
  EXPECT_EQ(bar.Picture4(2).Left(), boxLeft);
  Act(bar, "down Picture4(2) 2 0 0; up Picture4(2) 2 0 0");
  EXPECT_TRUE(Popped("运行设置"));
  EXPECT_EQ(qor::BoardState().PressedBarItem, 2);
  Act(bar, "down Picture1 2 0 0; up Picture1 2 0 0");
  EXPECT_TRUE(Popped("显示模式"));
  EXPECT_EQ(qor::BoardState().PressedBarItem, 2);

  // Adjust on: box 2 dragged to 3000/200 saves its place.
  w.rules_font(1).Checked = true;
  Act(bar, "down Label1(2) 1 0 0");
  const long dx = (3000 - bar.Picture4(2).Left()) / 15, dy = (200 - bar.Picture4(2).Top()) / 15;
  Act(bar, "move Label1(2) 1 " + std::to_string(dx) + " " + std::to_string(dy) + "; up Label1(2) 1 0 0");
  EXPECT_EQ(Read("ScrollBar", "pictureleft2"), std::to_string(bar.Picture4(2).Left()));
  EXPECT_EQ(Read("ScrollBar", "picturetop2"), std::to_string(bar.Picture4(2).Top()));
  EXPECT_NEAR(bar.Picture4(2).Left(), 3000, 15);
  EXPECT_NEAR(bar.Picture4(2).Top(), 200, 15);
  // The middle button drags nothing.
  Act(bar, "down Picture4(2) 4 0 0; move Picture4(2) 4 30 0");
  EXPECT_NEAR(bar.Picture4(2).Left(), 3000, 15);

  // The surface: the bar dragged by it, then docked again by the release.
  ASSERT_TRUE(driver.Queue("drop Frm_ScrollBar 100 200"));
  Act(bar, "down Picture1 1 5 5; move Picture1 1 5 5");
  EXPECT_EQ(bar.Left(), 1500);
  EXPECT_EQ(Read("clocksite", "ScrollBarleft"), "1500");
  Act(bar, "up Picture1 1 5 5");  // the move's own release
  EXPECT_EQ(bar.Left(), 1500);
  Act(bar, "up Picture1 1 5 5");
  EXPECT_EQ(bar.Left(), 0);
  EXPECT_EQ(bar.Width(), 28800);
  EXPECT_EQ(bar.Top(), 16200 - bar.Height());
  // On the extended screen, never saved: left and top 100; a bar loaded on the main screen keeps
  // its present width.
  w.rules_font(3).Checked = true;
  Store("clocksite", "ScrollBarleft", "");
  Store("clocksite", "ScrollBartop", "");
  Act(bar, "down Picture1 1 5 5; up Picture1 1 5 5");
  EXPECT_EQ(bar.Left(), 100);
  EXPECT_EQ(bar.Top(), 100);
  EXPECT_EQ(bar.Width(), 28800);
  w.rules_font(1).Checked = false;
  w.rules_font(3).Checked = false;
}

}  // namespace

namespace {

TEST_F(MouseTest, TheMarqueeBoxTakesItsOwnKeysAndIsDraggedUnderItsItemNumber) {
  qor::KanbanState& s = qor::BoardState();
  s.MarqueeText = "今日产量";
  s.MarqueeWidth = 4000;
  s.BottomBarHeight = 1500;
  // The marquee is item 5; the keys of the page box (4) are not its own.
  const std::pair<const char*, const char*> keys[] = {
      {"FontName5", "黑体"}, {"colour5", "255"}, {"FontItalic5", "True"}, {"FontWeight5", "700"},
      {"FontCharset5", "0"}, {"size5", "24"},    {"size4", "9"},          {"pictureleft5", "3000"},
      {"picturetop5", "200"}};
  for (const auto& [key, value] : keys) Store("ScrollBar", key, value);
  bar.Show(forms::vbModeless);
  forms::PictureBox& box = bar.Picture2;
  const forms::Font& font = bar.Label2.Font;
  EXPECT_EQ(font.Name, "黑体");
  EXPECT_TRUE(font.Italic);
  EXPECT_EQ(font.Weight(), 700);
  EXPECT_EQ(font.Charset, 0);
  EXPECT_EQ(font.Size, 24);
  EXPECT_EQ(bar.Label2.ForeColor(), 255);
  EXPECT_NE(box.Font.Size, 24);  // the box's own font is not set
  // The box as high as the text in that font (a line of 24 pt: 32 px), as wide as the setting, at
  // its saved place.
  EXPECT_EQ(bar.Label2.Height(), 24 * 20);
  EXPECT_EQ(box.Height(), bar.Label2.Height() + 40);
  EXPECT_EQ(box.Width(), 4000);
  EXPECT_EQ(box.Left(), 3000);
  EXPECT_EQ(box.Top(), 200);
  // A new size takes effect at the next layout run (the next marquee step), the box with it.
  Store("ScrollBar", "size5", "36");
  bar.dongtaiRefresh();
  EXPECT_EQ(font.Size, 36);
  EXPECT_EQ(bar.Label2.Height(), 36 * 20);
  EXPECT_EQ(box.Height(), bar.Label2.Height() + 40);
  Store("ScrollBar", "size5", "24");
  bar.dongtaiRefresh();
  // A saved top counts only while the whole box stays on the bar.
  const long high = box.Height();
  struct Case {
    long top, expected;
  } tops[] = {{1500 - high - 1, 1500 - high - 1}, {1500 - high, 100}, {0, 100}, {200, 200}};
  for (const Case& c : tops) {
    Store("ScrollBar", "picturetop5", std::to_string(c.top));
    bar.dongtaiRefresh();
    EXPECT_EQ(box.Top(), c.expected) << c.top;
  }

  // Adjust off: the press frames the box and names the marquee, nothing moves.
  s.PressedBarItem = 2;
  Act(bar, "down Label2 1 0 0; move Label2 1 50 5");
  EXPECT_EQ(box.BorderStyle(), 1);
  EXPECT_EQ(s.PressedBarItem, 5);
  EXPECT_EQ(box.Left(), 3000);
  Act(bar, "up Label2 1 50 5");
  EXPECT_EQ(box.BorderStyle(), 0);
  EXPECT_EQ(Read("ScrollBar", "pictureleft5"), "3000");

  // Adjust on: 200 by 20 pixels is 3000 by 300 twips, saved under item 5 while dragging; the
  // release lays the bar out from there.
  w.rules_font(1).Checked = true;
  Act(bar, "down Label2 1 0 0; move Label2 1 200 20");
  EXPECT_EQ(box.Left(), 6000);
  EXPECT_EQ(box.Top(), 500);
  EXPECT_EQ(Read("ScrollBar", "pictureleft5"), "6000");
  EXPECT_EQ(Read("ScrollBar", "picturetop5"), "500");
  EXPECT_EQ(Read("ScrollBar", "pictureleft2"), "");
  EXPECT_EQ(Read("ScrollBar", "pictureleft4"), "");
  Act(bar, "up Label2 1 200 20");
  EXPECT_EQ(box.BorderStyle(), 0);
  EXPECT_EQ(box.Left(), 6000);
  EXPECT_EQ(box.Top(), 500);
  // Past the surface's bottom edge: back with its upper half showing, saved so; too low for the
  // layout, which puts it back at 100 on the release.
  Act(bar, "down Picture2 1 0 0; move Picture2 1 0 70");
  EXPECT_EQ(box.BorderStyle(), 1);
  EXPECT_EQ(box.Top(), bar.Picture1.Height() - high / 2);
  EXPECT_EQ(Read("ScrollBar", "picturetop5"), std::to_string(bar.Picture1.Height() - high / 2));
  Act(bar, "up Picture2 1 0 70");
  EXPECT_EQ(box.BorderStyle(), 0);
  EXPECT_EQ(box.Top(), 100);
  EXPECT_EQ(box.Left(), 6000);
  EXPECT_EQ(Read("ScrollBar", "pictureleft4"), "");
}

}  // namespace

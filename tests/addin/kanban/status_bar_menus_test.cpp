// The board menu's hiding to the tray and "设置", and the bars' menus: fonts of bar items, the LOGO
// captions, the extended screen with one and with two monitors.
#include <gtest/gtest.h>

#include <algorithm>

#include "addin/frame/addin_state.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/status_bars.h"
#include "common/settings_file.h"
#include "platform/forms/script_driver.h"
#include "platform/forms/tray.h"
#include "platform/system/clock.h"
#include "platform/system/screen.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/workbook.h"
#include "tests/support/temp_machine.h"

namespace {

void Store(const char* section, const char* key, const std::string& value) {
  qor::AccessIniFile("write", qor::SettingsFile(), section, key, value);
}
// The default "-" marks a key that was never written, so a test can tell "nothing stored" from a
// stored empty text.
std::string Stored(const char* section, const std::string& key) {
  return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), section, key, "-"));
}

class StatusBarMenusTest : public ::testing::Test {
 protected:
  // The script driver and the host must be in place before the window is shown. The board state is
  // shared by the whole program, so it is replaced with a fresh one to keep an earlier test's
  // heights or pressed item out.
  void SetUp() override {
    forms::SetUiDriver(&driver);
    qor::State().HostApplication = &app;
    app.Workbooks().Add();
    qor::BoardState() = qor::KanbanState{};
    w.Show(forms::vbModeless);
    w.Timer2.Enabled = false;
    // The width enters the expected places: a primary screen of 28800 twips less 710 leaves 28090
    // as the furthest left at which the window still fits.
    w.Width = 710;
  }
  // The window is one instance used by every test of this fixture, so captions, check marks,
  // screen and add-in state are put back by hand. The pointers to app and driver are cleared
  // because both objects die with the fixture.
  void TearDown() override {
    w.Unload();
    qor::UnloadStatusBars();
    for (forms::MenuItem* item : {&w.menu_one(5), &w.rules_font(2), &w.rules_font2(2)}) item->Caption = "隐藏";
    w.rules_font2(3).Checked = false;
    sys::SetScreen({});
    qor::State().HostApplication = nullptr;
    qor::State().KanbanOn = false;
    forms::SetUiDriver(nullptr);
  }
  // The hide/show entry exists in three menus, and all three captions must change together
  // whichever of them was clicked.
  void ExpectCaptions(const char* caption) {
    EXPECT_EQ(w.menu_one(5).Caption(), caption);
    EXPECT_EQ(w.rules_font(2).Caption(), caption);
    EXPECT_EQ(w.rules_font2(2).Caption(), caption);
  }

  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  xl::Application app;
  // The reference is bound to the single window instance; the fixture does not own it.
  qor::Frm_workarea& w = qor::Frm_workarea::Instance();
};

// Each pass of the loop begins with the window hidden and ends by hiding it again, so the next
// pass's click is once more a "show". The saved place is read at that moment: left -50 with top
// 99999 is off the screen and gives 28090 and 0, while 100 and 100 are kept.
TEST_F(StatusBarMenusTest, HidingToTheTrayAndBackWithinTheMainScreen) {
  w.menu_one_Click(5);
  EXPECT_EQ(w.Left(), 23090);
  EXPECT_EQ(w.Top(), -5000);
  ASSERT_EQ(forms::TrayIcons().size(), 1u);
  EXPECT_EQ(w.mcTray->Record().szTip, "");
  ExpectCaptions("显示");
  struct Case {
    const char *left, *top;
    long expectedLeft, expectedTop;
    // True brings the window back through the bars' second menu instead of the board's own, to
    // show that both entries share one state.
    bool byBars;
  } cases[] = {{"-50", "99999", 28090, 0, false}, {"100", "100", 100, 100, true}};
  for (const Case& c : cases) {
    Store("clocksite", "clockleft", c.left);
    Store("clocksite", "clocktop", c.top);
    if (c.byBars) w.rules_font2_Click(2);
    else w.menu_one_Click(5);
    EXPECT_EQ(w.Left(), c.expectedLeft) << c.left;
    EXPECT_EQ(w.Top(), c.expectedTop) << c.top;
    EXPECT_TRUE(forms::TrayIcons().empty());
    EXPECT_FALSE(w.mcTray);
    ExpectCaptions("隐藏");
    w.rules_font_Click(2);  // hidden again through the bars' menu
    ExpectCaptions("显示");
    EXPECT_EQ(forms::TrayIcons().size(), 1u);
  }
}

TEST_F(StatusBarMenusTest, IconClicksAndSettingsStopThePaging) {
  w.menu_one_Click(5);
  // The answer for the popup menu has to be queued before the icon is notified.
  driver.Queue("menu none");
  ASSERT_TRUE(forms::NotifyTrayIcon(forms::TrayIcons()[0].window, forms::TrayIcons()[0].id, 517));
  ASSERT_TRUE(forms::NotifyTrayIcon(forms::TrayIcons()[0].window, forms::TrayIcons()[0].id, 514));
  const std::vector<std::string>& lines = driver.Lines();
  // Both notifications are accepted, but only one menu line may appear, so just one of the codes
  // 517 and 514 opens the menu. Comparing rfind at position 0 is a "starts with" test.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("menu [显示模式]", 0) == 0; }),
            1)
      << ::testing::PrintToString(lines);

  // "设置" while paging: the countdown stops until the dialog closes; "关闭" restarts the board.
  qor::State().KanbanOn = true;
  // The timers are set to the opposite of what is expected afterwards, so the checks cannot pass
  // on leftover values.
  w.Timer4.Enabled = true;
  w.Timer3.Enabled = false;
  driver.QueueFormActions("Frm_workarea_set", "wait 3000; click Command3");
  w.rules_font_Click(5);
  EXPECT_FALSE(w.Timer4.Enabled());
  EXPECT_TRUE(w.Timer3.Enabled());
  // Timer3 belongs to the shared window, so it is stopped before the test ends.
  w.Timer3.Enabled = false;
}

TEST_F(StatusBarMenusTest, FontOfThePressedBarItem) {
  qor::Frm_ScrollBar& bottom = qor::Frm_ScrollBar::Instance();
  qor::Frm_ScrollBar_up& top = qor::Frm_ScrollBar_up::Instance();
  bottom.Show(forms::vbModeless);
  top.Show(forms::vbModeless);
  // This size is what the font dialog should open with for pressed item 5; the first font request
  // is checked for it below.
  bottom.Label2.Font.Size = 18;
  struct Case {
    int pressed;
    const char* answer;
    const char* section;
    int key;
    // Points as stored, from the picked pixel height times 72/96: -16 gives 12 and -13 gives 9.75.
    const char* size;
  } cases[] = {
      {5, "pick 黑体 -24 700 italic colour=255", "ScrollBar", 5, "18"},
      {6, "pick 宋体 -16", "ScrollBarup", 0, "12"},
      {1, "pick 宋体 -15", "ScrollBar", 1, "10.25"},
      {11, "pick 宋体 -13", "ScrollBarup", 5, "9.75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    // A mouse press on a bar normally sets this number, and the font command reads it. Here 1 and
    // 5 belong to the bottom bar under the same key, while 6 to 11 belong to the top bar with 6
    // taken off, so 11 is stored under key 5.
    qor::BoardState().PressedBarItem = c.pressed;
    ASSERT_TRUE(driver.Queue(c.answer));
    w.rules_font_Click(0);
    EXPECT_EQ(Stored(c.section, "size" + std::to_string(c.key)), c.size);
    EXPECT_TRUE(driver.FontRequests().back().fixedPitchOnly);
    EXPECT_EQ(driver.FontRequests().back().owner, c.pressed >= 6 ? "Frm_ScrollBar_up" : "Frm_ScrollBar");
  }
  EXPECT_EQ(driver.FontRequests()[0].height, -24);  // 18 points at 96 DPI
  EXPECT_EQ(bottom.Label2.Font.Size, 18);
  EXPECT_EQ(Stored("ScrollBar", "FontName5"), "黑体");
  EXPECT_EQ(Stored("ScrollBar", "FontItalic5"), "True");
  EXPECT_EQ(Stored("ScrollBar", "FontWeight5"), "700");
  EXPECT_EQ(Stored("ScrollBar", "FontCharset5"), "134");
  EXPECT_EQ(Stored("ScrollBar", "colour5"), "255");
  // Cancelled, or no bar item: nothing changes, nothing is written.
  for (int pressed : {2, 12, -1}) {
    qor::BoardState().PressedBarItem = pressed;
    // Only item 2 opens a dialog to cancel. Nothing is queued for 12 and -1, which name no bar
    // item.
    if (pressed == 2) driver.Queue("pick cancel");
    w.rules_font_Click(0);
    EXPECT_EQ(Stored("ScrollBar", "size2"), "-");
    EXPECT_EQ(bottom.Label1(2).Font.Size, 18);  // as the bar loaded it
    EXPECT_FALSE(driver.HasQueued());
  }
}

// The same menu entry is clicked three times: refused with one monitor, switched on with two, then
// switched off. The heights 600 and 50 lie below the bars' minimums, so 1000 and 100 are expected.
TEST_F(StatusBarMenusTest, ExtendedScreenWithOneAndWithTwoMonitors) {
  qor::Frm_ScrollBar& bottom = qor::Frm_ScrollBar::Instance();
  qor::Frm_ScrollBar_up& top = qor::Frm_ScrollBar_up::Instance();
  bottom.Show(forms::vbModeless);
  top.Show(forms::vbModeless);
  w.WorkAreaScreenWidthPixels = 1920;
  w.WorkAreaScreenHeightPixels = 1017;
  qor::BoardState().BottomBarHeight = 600;
  qor::BoardState().TopBarHeight = 50;
  Store("clocksite", "clockleft", "300");
  Store("clocksite", "clocktop", "200");
  // The LOGO shows, with an icon left over: it goes when no extended screen is found.
  w.mcTray = std::make_unique<qor::cTray>();
  w.mcTray->AddTrayIcon(w.Pic1);

  w.rules_font_Click(3);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].request.prompt,
            "没有连接扩展屏或没有选择扩展模式\r\r如已连可先选中调整，再将文件拖动到扩展屏");
  EXPECT_EQ(driver.MessageBoxes()[0].request.title, "Morvel工具箱");
  EXPECT_FALSE(w.rules_font(3).Checked());
  EXPECT_FALSE(w.rules_font2(3).Checked());
  EXPECT_TRUE(w.menu_screen(0).Checked());
  EXPECT_LT(app.Left(), 1);
  EXPECT_EQ(bottom.Left(), 0);
  // In twips at 15 to the pixel: 1080 pixels are 16200, less the bar's height of 1000, which puts
  // the bar at 15200 on the screen's lower edge.
  EXPECT_EQ(bottom.Top(), 1080 * 15 - 1000);
  EXPECT_EQ(bottom.Width(), 28800);
  EXPECT_EQ(top.Height(), 100);
  EXPECT_FALSE(w.mcTray);
  EXPECT_TRUE(forms::TrayIcons().empty());
  EXPECT_EQ(w.Left(), 300);

  sys::ScreenMetrics two;
  two.secondWidth = 1920;
  two.secondHeight = 1080;
  sys::SetScreen(two);
  w.rules_font2_Click(3);
  EXPECT_TRUE(w.rules_font(3).Checked());
  EXPECT_TRUE(w.rules_font2(3).Checked());
  // The driver keeps every message box, so a count still at 1 means this click raised none.
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
  // The host counts in points and the forms in twips: the 1920 pixels of the primary screen are
  // 1440 points or 28800 twips, which is where the second monitor begins.
  EXPECT_EQ(app.Left(), 1440);
  EXPECT_EQ(app.WindowState(), xl::xlMaximized);
  for (forms::Form* bar : {static_cast<forms::Form*>(&bottom), static_cast<forms::Form*>(&top)}) {
    EXPECT_EQ(bar->Left(), 28800);
    EXPECT_EQ(bar->Width(), 29800);
  }
  EXPECT_EQ(top.Top(), 0);
  EXPECT_EQ(bottom.Top(), 100);  // ScrollBartop never saved
  EXPECT_EQ(bottom.Height(), 1000);
  EXPECT_TRUE(bottom.Timer2.Enabled());
  EXPECT_TRUE(top.Timer2.Enabled());
  // The saved left of 300 is counted from the second monitor's edge.
  EXPECT_EQ(w.Left(), 28800 + 300);
  EXPECT_EQ(w.Top(), 200);

  // Off again: host, bars and the shown LOGO back on the primary screen.
  w.rules_font_Click(3);
  EXPECT_LT(app.Left(), 1);
  EXPECT_EQ(bottom.Left(), 0);
  EXPECT_EQ(w.Left(), 300);
  EXPECT_EQ(w.Top(), 200);
}

// The left edge before maximizing picks the monitor: 1500 points lies past 1440, so the window
// fills the second one, whose 1280 pixels are 960 points wide. From 10 it fills the primary.
TEST(HostWindowTest, MaximizedFillsTheMonitorUnderItsLeft) {
  xl::Application app;
  sys::ScreenMetrics two;
  two.secondWidth = 1280;
  two.secondHeight = 1024;
  sys::SetScreen(two);
  app.SetLeft(1500);
  app.SetWindowState(xl::xlMaximized);
  EXPECT_EQ(app.Left(), 1440);
  EXPECT_EQ(app.Width(), 960);
  app.SetWindowState(xl::xlNormal);
  app.SetLeft(10);
  app.SetWindowState(xl::xlMaximized);
  EXPECT_LT(app.Left(), 1);
  // With the second monitor gone, the same left of 1500 must fall back to the primary screen. This
  // also leaves the shared screen setting at its default for later tests.
  sys::SetScreen({});
  app.SetLeft(1500);
  app.SetWindowState(xl::xlMaximized);
  EXPECT_LT(app.Left(), 1);  // no second monitor
}

}  // namespace

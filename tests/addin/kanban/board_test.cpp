// The board on the virtual clock: the display modes, the start with its flags, and the paging.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "addin/frame/addin_state.h"
#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/kanban_settings.h"
#include "addin/kanban/paging.h"
#include "addin/kanban/status_bars.h"
#include "common/settings_file.h"
#include "platform/forms/desktop.h"
#include "platform/forms/script_driver.h"
#include "platform/forms/tray.h"
#include "platform/system/clock.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

void Store(const char* section, const char* key, const std::string& value) {
  qor::AccessIniFile("write", qor::SettingsFile(), section, key, value);
}

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::SetUiDriver(&driver);
    qor::State().HostApplication = &app;
    qor::BoardState() = qor::KanbanState{};
    w.Show(forms::vbModeless);
    w.Timer2.Enabled = false;  // the start-up chores are not under test
  }
  void TearDown() override {
    w.Unload();
    qor::UnloadStatusBars();
    qor::State().HostApplication = nullptr;
    forms::SetUiDriver(nullptr);
  }
  void Sheet(long rows) {
    app.Workbooks().Add();
    app.ActiveWorksheet()->Range("A1:A" + std::to_string(rows)).SetValue(vb::Variant(std::string("x")));
  }
  void Advance(long ms) { sys::Clock::Instance().Advance(ms); }
  // A sheet of 45 rows paged 10 at a time every `seconds`, with the page number "X/Y".
  void PagedSheet(const char* seconds, const char* barFlags) {
    Sheet(45);
    Store("workarea", "Clo_display2", "10");
    Store("workarea", "Clo_display3", seconds);
    Store("workarea", "comcheck3", "0\\X/Y");
    Store("workarea", "checkvalue_top", barFlags);
  }
  // The board started: both bars up, the paging on.
  void StartBoard() {
    w.menu_screen_Click(0);
    Advance(100);
    ASSERT_TRUE(qor::Frm_ScrollBar::Instance().Loaded());
    ASSERT_TRUE(w.Timer4.Enabled());
  }
  // The board stopped: no bars, no paging, the board off in the mode "全部显示".
  void ExpectStopped() {
    EXPECT_FALSE(qor::Frm_ScrollBar::Instance().Loaded());
    EXPECT_FALSE(qor::Frm_ScrollBar_up::Instance().Loaded());
    EXPECT_FALSE(w.Timer4.Enabled());
    EXPECT_FALSE(qor::State().KanbanOn);
    EXPECT_TRUE(w.menu_screen(3).Checked());
  }
  long TopRow() { return app.ActiveWindow().ScrollRow(); }
  std::string PageBox() { return qor::Frm_ScrollBar::Instance().Label1(4).Caption(); }

  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  xl::Application app;
  qor::Frm_workarea& w = qor::Frm_workarea::Instance();
};

TEST_F(BoardTest, FullScreenPlacesTheLogoWindowOnTheScreenAndStartsTheBoard) {
  const long screenW = 1920 * 15 - w.Width();
  struct Case {
    const char *left, *top;
    long expectedLeft, expectedTop;
  } cases[] = {{"0", "0", 0, 0}, {"-5", "300", screenW, 300}, {"600", "99999", 600, 0}};
  for (const Case& c : cases) {
    Store("clocksite", "clockleft", c.left);
    Store("clocksite", "clocktop", c.top);
    w.menu_screen_Click(0);
    EXPECT_EQ(w.Left(), c.expectedLeft) << c.left;
    EXPECT_EQ(w.Top(), c.expectedTop) << c.top;
    int checks = 0;
    for (int i = 0; i < 4; ++i) checks += w.menu_screen(i).Checked() ? 1 : 0;
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(w.Timer3.Enabled());
    EXPECT_TRUE(qor::State().KanbanOn);
  }
  // Hidden to the tray: the window stays where it is, the board still restarts.
  w.rules_font(2).Caption = "显示";
  w.Move(-5000, -5000);
  w.menu_screen_Click(0);
  EXPECT_EQ(w.Left(), -5000);
  EXPECT_TRUE(w.Timer3.Enabled());
  w.rules_font(2).Caption = "隐藏";
}

TEST_F(BoardTest, ShowAllStopsTheBoardWithOrWithoutAWorkbook) {
  for (bool workbook : {true, false}) {
    if (workbook) Sheet(20);
    Store("workarea", "checkvalue_top", "11000011");
    StartBoard();
    w.menu_screen_Click(3);
    EXPECT_EQ(w.Left(), 1920 * 15 - w.Width() - 500);
    EXPECT_EQ(w.Top(), -5000);
    ExpectStopped();
    EXPECT_FALSE(app.DisplayFullScreen());
  }
}

TEST_F(BoardTest, PagesTheSheetEveryIntervalAndComesBackToTheTop) {
  PagedSheet("5", "11000010");
  app.ActiveWindow().SetScrollRow(30);
  w.menu_screen_Click(0);
  Advance(100);
  EXPECT_EQ(TopRow(), 1);  // the start scrolls back to the top
  EXPECT_EQ(PageBox(), "1/5");
  Advance(6000);
  EXPECT_EQ(TopRow(), 11);
  EXPECT_EQ(PageBox(), "2/5");
  Advance(18000);
  EXPECT_EQ(TopRow(), 41);
  EXPECT_EQ(PageBox(), "5/5");
  Advance(6000);
  EXPECT_EQ(TopRow(), 1);
  EXPECT_EQ(PageBox(), "1/5");
  EXPECT_TRUE(w.Timer4.Enabled());
}

TEST_F(BoardTest, ALongSheetPagesPastRow32767AndComesBackToTheTop) {
  Sheet(40000);
  Store("workarea", "Clo_display2", "17000");
  Store("workarea", "Clo_display3", "1");
  Store("workarea", "comcheck3", "0\\X/Y");
  Store("workarea", "checkvalue_top", "11000010");
  w.menu_screen_Click(0);
  Advance(100);
  EXPECT_EQ(PageBox(), "1/3");
  Advance(4000);
  EXPECT_EQ(TopRow(), 34001);
  EXPECT_EQ(PageBox(), "3/3");
  Advance(2000);  // the scroll back is 400,000 rows
  EXPECT_EQ(TopRow(), 1);
  EXPECT_EQ(PageBox(), "1/3");
}

TEST_F(BoardTest, NoSecondsNoPagingAndATypedPageTextStopsItOnlyWithTheBottomBar) {
  Sheet(45);
  Store("workarea", "Clo_display2", "10");
  Store("workarea", "Clo_display3", "0");
  w.menu_screen_Click(0);
  Advance(10000);
  EXPECT_FALSE(w.Timer4.Enabled());
  EXPECT_EQ(TopRow(), 1);

  Store("workarea", "Clo_display3", "1");
  Store("workarea", "comcheck3", "-1\\txt");
  for (const char* bars : {"11000010", "11000000"}) {
    Store("workarea", "checkvalue_top", bars);
    w.menu_screen_Click(0);
    Advance(100 + 2000);
    bool bottomBar = std::string(bars) == "11000010";
    EXPECT_EQ(w.Timer4.Enabled(), !bottomBar) << bars;
    if (bottomBar) {
      EXPECT_EQ(PageBox(), "txt");
    }
    Advance(2000);
    EXPECT_EQ(TopRow(), bottomBar ? 11 : 21) << bars;
  }
}

TEST_F(BoardTest, DisabledBoardShowsNoBarsAndTheTrayFollowsTheLogoWindow) {
  Store("workarea", "checkvalue_dowm", "1100");
  Store("workarea", "Clo_display2", "7");
  w.menu_screen_Click(0);
  Advance(100);
  EXPECT_FALSE(qor::Frm_ScrollBar::Instance().Loaded());
  EXPECT_EQ(qor::BoardState().ScrollRows, 0);  // no settings read
  EXPECT_TRUE(forms::TrayIcons().empty());

  Store("workarea", "checkvalue_dowm", "1010");
  w.rules_font(2).Caption = "显示";
  w.menu_screen_Click(0);
  Advance(100);
  EXPECT_EQ(w.Left(), 1920 * 15 - w.Width() - 5000);
  EXPECT_EQ(w.Top(), -5000);
  ASSERT_EQ(forms::TrayIcons().size(), 1u);
  EXPECT_EQ(forms::TrayIcons()[0].tip, "");
  w.rules_font(2).Caption = "隐藏";
  w.menu_screen_Click(0);
  Advance(100);  // shown again: the icon goes
  EXPECT_TRUE(forms::TrayIcons().empty());
}

TEST_F(BoardTest, AHiddenLogoGetsItsIconAtEveryStartWhateverTheFlags) {
  w.rules_font(2).Caption = "显示";
  w.menu_one(5).Caption = "显示";
  // The extended screen not allowed, or the board itself off: still an icon to bring the LOGO back.
  for (const char* flags : {"0110", "1100"}) {
    Store("workarea", "checkvalue_dowm", flags);
    w.menu_screen_Click(3);  // the stop takes the icon away
    ASSERT_TRUE(forms::TrayIcons().empty()) << flags;
    w.menu_screen_Click(0);
    Advance(100);
    EXPECT_EQ(forms::TrayIcons().size(), 1u) << flags;
    EXPECT_EQ(w.Top(), -5000) << flags;
  }
  w.rules_font(2).Caption = "隐藏";
  w.menu_one(5).Caption = "隐藏";
}

TEST_F(BoardTest, TheToggleStartsTheBoardAfterTheModeSettledAndAQuickStopStopsThePendingStart) {
  Sheet(45);
  Store("workarea", "checkvalue_top", "11000010");
  Store("workarea", "Clo_display3", "5");
  // Toggle pressed: the mode 50 ms later, its second call 50 ms after that, the board 100 ms on.
  qor::State().KanbanOn = true;
  w.Timer1.Enabled = true;
  Advance(190);
  EXPECT_FALSE(qor::Frm_ScrollBar::Instance().Loaded());
  Advance(20);
  EXPECT_TRUE(qor::Frm_ScrollBar::Instance().Loaded());

  // Pressed and released 80 ms apart: nothing runs afterwards.
  w.menu_screen_Click(3);
  for (long apart : {20, 80, 140}) {
    qor::State().KanbanOn = true;
    w.Timer1.Enabled = true;
    Advance(apart);
    qor::State().KanbanOn = false;
    w.Timer1.Enabled = true;
    Advance(2000);
    EXPECT_FALSE(qor::Frm_ScrollBar::Instance().Loaded()) << apart;
    EXPECT_FALSE(w.Timer3.Enabled()) << apart;
    EXPECT_FALSE(w.Timer4.Enabled()) << apart;
    EXPECT_FALSE(qor::State().KanbanOn) << apart;
    EXPECT_TRUE(w.menu_screen(3).Checked()) << apart;
  }
}

// "全部显示" soon after "全屏显示" drops the start still pending: the board never comes up while it
// counts as off, neither later nor while the stop's own settling lets the start's time come.
TEST_F(BoardTest, AStopSoonAfterFullScreenDropsThePendingStart) {
  Sheet(45);
  Store("workarea", "checkvalue_top", "11000011");
  for (long apart : {0, 30, 50, 99}) {
    w.menu_screen_Click(0);
    Advance(apart);
    const std::size_t seen = driver.Lines().size();
    w.menu_screen_Click(3);
    Advance(2000);
    for (std::size_t i = seen; i < driver.Lines().size(); ++i)
      EXPECT_EQ(driver.Lines()[i].rfind("form Frm_ScrollBar", 0), std::string::npos) << apart << ": " << driver.Lines()[i];
    EXPECT_FALSE(w.Timer3.Enabled()) << apart;
    ExpectStopped();
  }
}

TEST_F(BoardTest, ShowAllLeavesTheLastWorkbookActive) {
  Sheet(5);
  Sheet(5);
  Sheet(5);
  const std::string first = app.Workbooks().Item(1).Name(), last = app.Workbooks().Item(3).Name();
  app.Windows(first).Activate();
  app.SetDisplayFullScreen(true);
  w.menu_screen_Click(3);
  EXPECT_EQ(app.ActiveWorkbook()->Name(), last);
  EXPECT_FALSE(app.DisplayFullScreen());
}

TEST_F(BoardTest, ShowAllTakesTheIconAwayOnlyWhenTheLogoIsHiddenOrOnTheExtendedScreen) {
  struct Case {
    const char* caption;  // of the three items that tell whether the LOGO shows
    bool extended;
    bool iconStays;
  } cases[] = {{"隐藏", false, true}, {"显示", false, false}, {"隐藏", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + (c.extended ? " extended" : ""));
    for (forms::MenuItem* item : {&w.menu_one(5), &w.rules_font(2), &w.rules_font2(2)}) item->Caption = "隐藏";
    w.menu_one_Click(5);  // hidden to the tray: the icon
    ASSERT_EQ(forms::TrayIcons().size(), 1u);
    for (forms::MenuItem* item : {&w.menu_one(5), &w.rules_font(2), &w.rules_font2(2)}) item->Caption = c.caption;
    w.rules_font(3).Checked = c.extended;
    w.menu_screen_Click(3);
    EXPECT_EQ(forms::TrayIcons().size(), c.iconStays ? 1u : 0u);
    EXPECT_EQ(static_cast<bool>(w.mcTray), c.iconStays);
    EXPECT_EQ(w.Top(), -5000);
    if (w.mcTray) {
      w.mcTray->DelTrayIcon();
      w.mcTray.reset();
    }
  }
  for (forms::MenuItem* item : {&w.menu_one(5), &w.rules_font(2), &w.rules_font2(2)}) item->Caption = "隐藏";
  w.rules_font(3).Checked = false;
}

// The bars' menus as a person reaches them (right button on a bar's surface or box, or a click on
// the LOGO): "全部显示" stops the board; "设置" holds the paging for as long as the dialog is up.
TEST_F(BoardTest, TheBarsMenusStopTheBoardOrHoldThePagingWhileTheSettingsAreUp) {
  PagedSheet("1", "11000011");
  struct Pick {
    const char *form, *press, *item;
  };
  auto start = [&] {
    StartBoard();
    Advance(3000);  // a page or two on
    ASSERT_TRUE(w.Timer4.Enabled());
  };
  auto pick = [&](const Pick& p) {
    ASSERT_TRUE(driver.Queue(std::string("menu ") + p.item));
    ASSERT_TRUE(driver.QueueFormActions(p.form, p.press)) << ::testing::PrintToString(driver.Failures());
    EXPECT_FALSE(driver.HasQueued());
  };

  const Pick stops[] = {{"Frm_ScrollBar", "down Picture1 2 5 5", "rules_font2(4)"},
                        {"Frm_ScrollBar_up", "down Picture1 2 5 5", "rules_font2(4)"},
                        {"Frm_ScrollBar", "down Picture4(4) 2 0 0", "rules_font(4)"}};
  for (const Pick& p : stops) {
    SCOPED_TRACE(std::string(p.form) + " " + p.item);
    start();
    pick(p);
    ExpectStopped();
    EXPECT_FALSE(w.Timer3.Enabled());
  }
  const auto& lines = driver.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "form Frm_workarea_set shown"), 0);

  const Pick settings[] = {{"Frm_ScrollBar", "down Picture1 2 5 5", "rules_font2(5)"},
                           {"Frm_ScrollBar", "down Picture4(4) 2 0 0", "rules_font(5)"},
                           {"Frm_workarea", "click Image1(0)", "menu_two(1)"}};
  for (const Pick& p : settings) {
    SCOPED_TRACE(std::string(p.form) + " " + p.item);
    start();
    const long topRow = TopRow();
    ASSERT_GT(topRow, 1);
    // Looked at 1.5 seconds into the 3 seconds the dialog stays up.
    bool looked = false, dialogUp = false, paging = true;
    long rowDuring = 0;
    sys::Clock::Instance().AddTimer(
        1500,
        [&] {
          looked = true;
          forms::Form* dialog = forms::FindShownForm("Frm_workarea_set");
          dialogUp = dialog != nullptr && dialog->Modal();
          paging = w.Timer4.Enabled();
          rowDuring = TopRow();
        },
        false);
    ASSERT_TRUE(driver.QueueFormActions("Frm_workarea_set", "wait 3000; click Command3"));
    pick(p);
    ASSERT_TRUE(looked);
    EXPECT_TRUE(dialogUp);
    EXPECT_FALSE(paging);
    EXPECT_EQ(rowDuring, topRow);
    EXPECT_EQ(TopRow(), topRow);
    // "关闭" restarts the board, which pages again.
    EXPECT_TRUE(w.Timer3.Enabled());
    Advance(100);
    EXPECT_TRUE(w.Timer4.Enabled());
    EXPECT_EQ(TopRow(), 1);
    w.menu_screen_Click(3);
  }
}

TEST(PagingTest, PageNumbersAndCaptions) {
  qor::KanbanState s;
  s.BodyRows = 45;
  s.ScrollRows = 10;
  s.PageNumber = 2;
  qor::PageStep step = qor::NextPage(s);
  EXPECT_EQ(s.PageNumber, 3);
  EXPECT_EQ(step.down, 10);
  EXPECT_EQ(qor::PageNumberCaption("2\\第X页，共Y页", s.PageNumber, qor::PageCount(s)).text, "第3页，共5页");
  EXPECT_EQ(qor::PageNumberCaption("1\\页码：X/Y", 1, 3).text, "页码：1/3");
  EXPECT_FALSE(qor::PageNumberCaption("7\\x", 1, 3).keepPaging);
  // An empty sheet pages as one page of ScrollRows rows.
  s.BodyRows = 0;
  step = qor::NextPage(s);
  EXPECT_EQ(s.PageNumber, 1);
  EXPECT_EQ(s.BodyRows, 10);
  EXPECT_EQ(step.up, 100);
  // Past 32,767 pages and 3,276 body rows the counts stay whole.
  s.BodyRows = 40000;
  s.ScrollRows = 1;
  s.PageNumber = 32767;
  step = qor::NextPage(s);
  EXPECT_EQ(s.PageNumber, 32768);
  EXPECT_EQ(step.down, 1);
  EXPECT_EQ(qor::ScrollBackRows(40000), 400000);
  s.ScrollRows = 0;
  EXPECT_THROW(qor::PageCount(s), std::domain_error);
}

TEST(SmallScrollTest, MovesTheTopRowNeverAboveTheFirst) {
  qortest::TempMachine machine;
  xl::Application app;
  app.Workbooks().Add();
  xl::Window window = app.ActiveWindow();
  window.SmallScroll(40000);
  EXPECT_EQ(window.ScrollRow(), 40001);
  window.SmallScroll(0, 40005);
  EXPECT_EQ(window.ScrollRow(), 1);
}

}  // namespace

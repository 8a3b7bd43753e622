// The date entry dialog on a virtual clock standing on 2024-03-15 (a Friday; March 2024 starts on a
// Friday): the grid and its lunar day names, the press that chooses a day and the click that writes
// it, the spinners, the whole-row/column warning, the protected sheet and the stored choices.
#include <gtest/gtest.h>

#include "addin/frame/addin_state.h"
#include "addin/tools/frm_calendar.h"
#include "common/settings_file.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "platform/vb/color.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

using qor::Frm_Calendar;

constexpr long kBlue = vb::RGB(0, 0, 255);
constexpr long kRed = vb::RGB(255, 0, 0);
constexpr long kBlack = 0;

class DateEntryTest : public ::testing::Test {
 protected:
  DateEntryTest() {
    SetToday(2024, 3, 15);
    qor::State().HostApplication = &host;
    sheet = &host.Workbooks().Add().WorksheetAt(1);
  }
  ~DateEntryTest() override {
    if (dialog.Loaded()) dialog.Unload();
    qor::State().HostApplication = nullptr;
  }

  static void SetToday(int y, int m, int d) { sys::Clock::Instance().UseVirtual(vb::SerialOfDay(y, m, d) + 0.4); }
  void Store(const char* section, const char* key, const std::string& value) {
    qor::AccessIniFile("write", qor::SettingsFile(), section, key, value);
  }
  std::string Stored(const char* section, const char* key) {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), section, key, "?"));
  }
  void Open() { dialog.Show(forms::vbModeless); }
  // The person's actions on the open dialog, as a script gives them.
  void Act(const std::string& actions) { ASSERT_TRUE(driver.QueueFormActions("Frm_Calendar", actions)) << actions; }
  // Shows the month of the calendar with the spinners, as the person would reach it.
  void ShowMonth(int year, int month) {
    Act("set VScroll1(0) " + std::to_string(3949 - year) + "; set VScroll1(1) " + std::to_string(13 - month));
  }
  // The pixel in the middle of the cell of the shown month's day (the grid: 333 × 178 pixels,
  // header 12 + 6, cells 333/7 × 27).
  std::string PressOn(int weekdayOfFirst, int day) {
    const int k = weekdayOfFirst - 1 + day - 1;
    return "press picMain " + std::to_string(k % 7 * 48 + 20) + " " + std::to_string(18 + k / 7 * 27 + 12);
  }
  // The text the grid shows for a day, with its colour and place.
  const forms::Drawn* DayText(const std::string& text) {
    for (const forms::Drawn& d : dialog.picMain.Drawing())
      if (d.kind == forms::Drawn::Kind::Text && d.text == text) return &d;
    return nullptr;
  }

  qortest::TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Worksheet* sheet = nullptr;
  Frm_Calendar dialog;
};

TEST_F(DateEntryTest, OpensOnTodaysMonthWithTheLunarDayNames) {
  Open();
  EXPECT_TRUE(dialog.Topmost());
  EXPECT_EQ(dialog.Caption(), "日期输入");
  EXPECT_EQ(dialog.Label1.Caption(), "今日：2024-3-15");
  EXPECT_EQ(dialog.Label2[0].Caption(), "2024");
  EXPECT_EQ(dialog.Label2[2].Caption(), "3");
  EXPECT_EQ(dialog.VScroll1[0].Value(), 3949 - 2024);
  EXPECT_EQ(dialog.VScroll1[1].Value(), 13 - 3);
  EXPECT_EQ(dialog.ChosenDay(), 15);
  // The stored pattern (none yet: "0") is chosen, so the preview shows today in it.
  EXPECT_EQ(dialog.List1.ListCount(), 39);
  EXPECT_EQ(dialog.List1.List(3), "[DBNum1][$-804]yyyy年m月d日;@");
  EXPECT_EQ(dialog.List1.List(6), "mdyy");
  EXPECT_EQ(dialog.List1.List(29), "mmyyyy");
  EXPECT_EQ(dialog.List1.ListIndex(), 0);
  EXPECT_EQ(dialog.List1.ToolTipText(), "选择日期格式");
  EXPECT_EQ(dialog.Text1.Text(), "2024/03/15");
  EXPECT_EQ(dialog.Combo1.Text(), "向下");
  EXPECT_EQ(dialog.Combo1.ListCount(), 5);

  EXPECT_FLOAT_EQ(dialog.CellWidth(), 333.0f / 7);
  EXPECT_FLOAT_EQ(dialog.CellHeight(), 27.0f);
  // Day 1 stands in column 5 of the first row; today is blue (over the red of the chosen day).
  const forms::Drawn* first = DayText("1 廿一");
  ASSERT_NE(first, nullptr);
  EXPECT_DOUBLE_EQ(first->x1, 239 + 4);  // 47.57 × 5 + 1, made whole
  EXPECT_DOUBLE_EQ(first->y1, 18 + 4);
  EXPECT_EQ(first->colour, kBlack);
  const forms::Drawn* today = DayText("15 初六");
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(today->colour, kBlue);
  EXPECT_DOUBLE_EQ(today->y1, 18 + 2 * 27 + 4);
  ASSERT_NE(DayText("10 初一"), nullptr);  // the second month of the lunar year starts
  ASSERT_NE(DayText("31 廿二"), nullptr);
  EXPECT_EQ(DayText("32 廿三"), nullptr);
  for (const char* weekday : {"星期日", "星期一", "星期六"}) EXPECT_NE(DayText(weekday), nullptr) << weekday;
  EXPECT_FALSE(DayText("星期日")->bold);
  EXPECT_EQ(dialog.picMain.ForeColor(), vb::RGB(182, 189, 210));
}

TEST_F(DateEntryTest, MonthLengthsAndTheRowsAMonthTakes) {
  const struct { int y, m, days; } lengths[] = {
      {2024, 2, 29}, {2023, 2, 28}, {2024, 13, 0}, {2024, 0, 0}, {2024, 4, 30}, {2024, 12, 31}, {1904, 2, 29},
  };
  for (const auto& l : lengths) EXPECT_EQ(Frm_Calendar::GetMonthDayCount(l.y, l.m), l.days) << l.y << "-" << l.m;

  Open();
  // March 2025 starts on a Saturday and has 31 days: six rows. February 2015 starts on a Sunday
  // with 28 days: four rows.
  ShowMonth(2025, 3);
  ASSERT_NE(DayText("31 初三"), nullptr);
  EXPECT_DOUBLE_EQ(DayText("31 初三")->y1, 18 + 5 * 27 + 4);
  ShowMonth(2015, 2);
  ASSERT_NE(DayText("28 初十"), nullptr);
  EXPECT_DOUBLE_EQ(DayText("28 初十")->y1, 18 + 3 * 27 + 4);
  EXPECT_DOUBLE_EQ(DayText("28 初十")->x1, 286 + 4);
  EXPECT_EQ(DayText("29 十一"), nullptr);
}

// September 1996: the eighth lunar month starts on the 13th, so the Mid-Autumn day (八月十五) is the
// 27th, where a person looks for it.
TEST_F(DateEntryTest, TheLunarMonthsStartOnTheDaysOfThePublishedCalendar) {
  Open();
  ShowMonth(1996, 9);
  for (const char* day : {"12 三十", "13 初一", "26 十四", "27 十五"}) EXPECT_NE(DayText(day), nullptr) << day;
  EXPECT_EQ(DayText("26 十五"), nullptr);
}

TEST_F(DateEntryTest, APressWritesTheDateInThePatternAndMovesOn) {
  Open();
  sheet->Range("B5").Select();
  Act("tick Check1; choose List1 yyyy-mm-dd; " + PressOn(6, 5));
  EXPECT_EQ(dialog.ChosenDay(), 5);
  const xl::Range b5 = sheet->Range("B5");
  EXPECT_EQ(b5.Value(), vb::Variant::Date(vb::SerialOfDay(2024, 3, 5)));
  EXPECT_EQ(b5.NumberFormatLocal(), "yyyy-mm-dd");
  EXPECT_EQ(b5.Text(), "2024-03-05");
  EXPECT_EQ(dialog.Text1.Text(), "2024-03-05");
  EXPECT_EQ(host.ActiveCell().Address(), "$B$6");
  ASSERT_NE(DayText("5 廿五"), nullptr);
  EXPECT_EQ(DayText("5 廿五")->colour, kRed);
  EXPECT_EQ(DayText("15 初六")->colour, kBlue);

  // The date itself is written for every pattern, also those whose text would read as a number.
  const struct { const char* pattern; const char* shown; } patterns[] = {
      {"yyyy", "2024"}, {"mdyy", "3524"}, {"yyyy/mm/dd", "2024/03/05"}, {"[DBNum1][$-804]yyyy年m月d日;@", nullptr},
  };
  for (const auto& p : patterns) {
    sheet->Range("D2").Select();
    Act(std::string("tick Check1; choose List1 \"") + p.pattern + "\"; " + PressOn(6, 5));
    const xl::Range d2 = sheet->Range("D2");
    EXPECT_EQ(d2.Value(), vb::Variant::Date(vb::SerialOfDay(2024, 3, 5))) << p.pattern;
    EXPECT_EQ(d2.NumberFormatLocal(), p.pattern);
    if (p.shown != nullptr) {
      EXPECT_EQ(d2.Text(), p.shown) << p.pattern;
    }
  }
}

TEST_F(DateEntryTest, TheActiveCellMovesTheChosenWay) {
  const struct {
    const char* direction;
    const char* from;
    const char* to;
  } cases[] = {
      {"向下", "B5", "$B$6"}, {"向右", "B5", "$C$5"}, {"向上", "B5", "$B$4"}, {"向左", "B5", "$A$5"},
      {"不移动", "B5", "$B$5"}, {"向上", "C1", "$C$1"}, {"向左", "A3", "$A$3"},
  };
  Open();
  for (const auto& c : cases) {
    sheet->Cells().Clear();
    sheet->Range(c.from).Select();
    Act(std::string("tick Check1; choose Combo1 ") + c.direction + "; " + PressOn(6, 20));
    EXPECT_EQ(sheet->Range(c.from).Value(), vb::Variant::Date(vb::SerialOfDay(2024, 3, 20))) << c.direction;
    EXPECT_EQ(host.ActiveCell().Address(), c.to) << c.direction << " from " << c.from;
    EXPECT_EQ(Stored("MainField", "Calendarcombo"), std::to_string(dialog.Combo1.ListIndex()));
  }
  // A selection of several cells: only the active cell is written, and the selection collapses.
  sheet->Range("E2:F4").Select();
  Act("tick Check1; choose Combo1 向下; " + PressOn(6, 20));
  EXPECT_FALSE(sheet->Range("E2").Value().IsEmpty());
  EXPECT_TRUE(sheet->Range("F2").Value().IsEmpty());
  EXPECT_EQ(host.Selection().Address(), "$E$3");
  EXPECT_TRUE(driver.TimedBoxes().empty());
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DateEntryTest, PressesOutsideTheDaysKeepTheChosenDay) {
  Open();
  Act(PressOn(6, 8));
  sheet->Range("A2").Select();
  Act("press picMain 100 10");  // the header band
  Act("press picMain 20 30");   // the empty cell before day 1
  Act("press picMain 300 170");  // the empty cells after day 31
  EXPECT_EQ(dialog.ChosenDay(), 8);
  EXPECT_EQ(sheet->Range("A2").Value(), vb::Variant::Date(vb::SerialOfDay(2024, 3, 8)));
  EXPECT_EQ(host.ActiveCell().Address(), "$A$5");
}

TEST_F(DateEntryTest, WholeRowsOrColumnsAreWarnedAboutAndNothingIsWritten) {
  for (const char* whole : {"A:A", "3:3"}) {
    Open();
    sheet->Range(whole).Select();
    Act("tick Check1; choose List1 yyyy-mm-dd; " + PressOn(6, 5));
    EXPECT_EQ(dialog.Text1.Text(), "2024-03-05") << whole;
    EXPECT_TRUE(sheet->Range("A1").Value().IsEmpty()) << whole;
    EXPECT_TRUE(sheet->Range("A3").Value().IsEmpty()) << whole;
    EXPECT_EQ(dialog.Label1.Caption(), "今日：2024-3-15");
    sys::Clock::Instance().Advance(1000);
    EXPECT_EQ(dialog.Label1.Caption(), "只选目标区域，不选整行/列");
    EXPECT_EQ(dialog.Label1.ForeColor(), kRed);
    sys::Clock::Instance().Advance(1000);
    EXPECT_EQ(dialog.Label1.Caption(), "只选目标区域，不选整行/列");
    sys::Clock::Instance().Advance(1000);
    EXPECT_EQ(dialog.Label1.Caption(), "今日：2024-3-5");
    EXPECT_EQ(dialog.Label1.ForeColor(), forms::vbButtonText);
    EXPECT_FALSE(dialog.Timer1.Running());
    dialog.Unload();
  }
  EXPECT_TRUE(driver.TimedBoxes().empty());
}

TEST_F(DateEntryTest, AProtectedSheetIsRefusedWithATimedBox) {
  Open();
  sheet->Range("B2").Select();
  sheet->Protect();
  Act(PressOn(6, 5));
  EXPECT_TRUE(sheet->Range("B2").Value().IsEmpty());
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0], (forms::TimedBoxRequest{"当前工作表已保护", "不录入提示", 0, 2500}));
  EXPECT_TRUE(dialog.Visible());
  EXPECT_FALSE(dialog.Modal());
}

TEST_F(DateEntryTest, WithoutAWorkbookAClickWritesNothing) {
  Open();
  host.Workbooks().Item(1).Close(false);
  Act(PressOn(6, 5));
  EXPECT_EQ(dialog.ChosenDay(), 5);
  EXPECT_TRUE(driver.TimedBoxes().empty());
  EXPECT_TRUE(driver.Failures().empty());
}

TEST_F(DateEntryTest, SpinnersCarryAndStopAtTheEnds) {
  Open();
  Act("set VScroll1(1) 1");  // December 2024
  Act("set VScroll1(1) 0");  // up past December
  EXPECT_EQ(dialog.Label2[0].Caption(), "2025");
  EXPECT_EQ(dialog.Label2[2].Caption(), "1");
  EXPECT_EQ(dialog.DisplayYear(), 2025);
  EXPECT_EQ(dialog.DisplayMonth(), 1);
  Act("set VScroll1(1) 13");  // down past January
  EXPECT_EQ(dialog.DisplayYear(), 2024);
  EXPECT_EQ(dialog.DisplayMonth(), 12);
  ASSERT_NE(DayText("1 初一"), nullptr);  // 2024-12-01 is lunar 11-1

  ShowMonth(2049, 12);
  Act("set VScroll1(1) 0");
  EXPECT_EQ(dialog.DisplayYear(), 2049);
  EXPECT_EQ(dialog.DisplayMonth(), 12);
  EXPECT_EQ(dialog.Label2[0].Caption(), "2049");
  ShowMonth(1901, 1);
  Act("set VScroll1(1) 13");
  EXPECT_EQ(dialog.DisplayYear(), 1901);
  EXPECT_EQ(dialog.DisplayMonth(), 1);
  EXPECT_EQ(dialog.Label2[2].Caption(), "1");

  // A click on Label1 goes back to today.
  Act("click Label1");
  EXPECT_EQ(dialog.DisplayYear(), 2024);
  EXPECT_EQ(dialog.DisplayMonth(), 3);
  EXPECT_EQ(dialog.ChosenDay(), 15);
  EXPECT_EQ(DayText("15 初六")->colour, kBlue);
}

TEST_F(DateEntryTest, AfterASpinnerChangeTheChosenDayFitsTheMonth) {
  SetToday(2024, 3, 31);
  Open();
  ShowMonth(2024, 4);
  EXPECT_EQ(dialog.ChosenDay(), 30);
  EXPECT_EQ(DayText("30 廿二")->colour, kRed);
  sheet->Range("C3").Select();
  Act("tick Check1; choose List1 yyyy-mm-dd; press picMain 300 170");  // after the last day: the chosen one
  EXPECT_EQ(sheet->Range("C3").Text(), "2024-04-30");
  ShowMonth(2023, 2);
  EXPECT_EQ(dialog.ChosenDay(), 28);
}

TEST_F(DateEntryTest, StoredChoicesAndTheFormatPanel) {
  const struct {
    const char* calendar;
    const char* combo;
    int listIndex;
    int comboIndex;
  } cases[] = {
      {"2", "7", 2, 0}, {"1.5", "-1", 2, -1}, {"50", "3", -1, 3}, {"x", "abc", -1, 0}, {"-1", "4", -1, 4},
  };
  for (const auto& c : cases) {
    Store("QORTools", "Calendar", c.calendar);
    Store("MainField", "Calendarcombo", c.combo);
    Open();
    EXPECT_EQ(dialog.List1.ListIndex(), c.listIndex) << c.calendar;
    EXPECT_EQ(dialog.Combo1.ListIndex(), c.comboIndex) << c.combo;
    dialog.Unload();
  }
  // No direction: the active cell stays after writing.
  Store("MainField", "Calendarcombo", "-1");
  Open();
  sheet->Range("B2").Select();
  Act(PressOn(6, 5));
  EXPECT_EQ(host.ActiveCell().Address(), "$B$2");

  // 应用格式 stores the pattern's index and gives the selection the pattern; closing stores nothing.
  sheet->Range("D1:D3").Select();
  Act("tick Check1; choose List1 mmm-yy; click Command2");
  EXPECT_EQ(Stored("QORTools", "Calendar"), "27");
  EXPECT_EQ(sheet->Range("D3").NumberFormatLocal(), "mmm-yy");
  Act("tick Check1; choose List1 yyyy");
  EXPECT_EQ(dialog.Text1.Text(), "2024");

  // 格式 widens the window to show the format panel; cleared, the window hides it again.
  Act("tick Check1");
  EXPECT_EQ(dialog.Width(), 8405);
  EXPECT_TRUE(dialog.List1.Visible() && dialog.Combo1.Visible() && dialog.Command2.Visible());
  Act("untick Check1");
  EXPECT_EQ(dialog.Width(), 5525);
  EXPECT_FALSE(dialog.List1.Visible() || dialog.Combo1.Visible() || dialog.Command2.Visible());
  Act("click Command1");
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(Stored("QORTools", "Calendar"), "27");
}

}  // namespace

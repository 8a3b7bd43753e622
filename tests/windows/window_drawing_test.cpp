// Windows drawn as their designs draw them, read back from their snapshots: the contact window's
// boxes hold every line of their text, the dynamic-list dialog's separators and the calendar's line
// under its weekdays are drawn, and the about window's links are underlined.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "addin/input/frm_input_movelist.h"
#include "addin/system/frm_about.h"
#include "addin/system/frm_author.h"
#include "addin/tools/frm_calendar.h"
#include "platform/forms/controls.h"
#include "platform/forms/script_driver.h"
#include "platform/forms/window_look.h"
#include "tests/support/temp_machine.h"
#include "tests/support/window_shot.h"

namespace {

using qortest::WindowShot;

// The lines of a box's text (a line break at its end starts none).
long TextLines(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return forms::CaptionLineCount(text);
}

TEST(WindowDrawingTest, TheContactWindowsBoxesHoldEveryLineOfTheirText) {
  qortest::TempMachine machine(true);
  qor::Frm_Author author;
  const WindowShot shot(author, machine.Root() / "author.png");
  ASSERT_TRUE(shot.Pixels().Ok());
  for (int i : {0, 1, 2}) {
    const forms::TextBox& box = author.Text1(i);
    const long pitch = forms::LineHeightTwips(box.Font) / forms::TwipsPerPixelY();
    EXPECT_EQ(pitch, 16);  // 宋体 12 pt
    const long lines = TextLines(box.Text());
    const WindowShot::Box at = shot.Of(box);
    EXPECT_LE(lines * pitch, at.h) << i;
    // The text's last ink lies in its own last line (a Latin descender reaching a little below it):
    // that line is drawn and not cut at the box's foot, and no line wrapped into one more. The boxes
    // are disabled: their text is grey.
    const long lowest = shot.Pixels().LowestDarkRow(at.x, at.y, at.w, at.h, 170);
    EXPECT_GE(lowest, (lines - 1) * pitch) << i;
    EXPECT_LT(lowest, lines * pitch + pitch / 4) << i;
    EXPECT_LT(lowest, at.h - 1) << i;
  }
}

TEST(WindowDrawingTest, TheDynamicListSeparatorsAndTheCalendarsWeekdayLineAreDrawn) {
  qortest::TempMachine machine(true);
  {
    qor::Frm_input_movelist dialog;
    const WindowShot shot(dialog, machine.Root() / "movelist.png");
    ASSERT_TRUE(shot.Pixels().Ok());
    // Each separator across the left half in its colour, but where the heading 数据来源 lies on it.
    for (const forms::Shape* line : {&dialog.Line1, &dialog.Line2}) {
      const WindowShot::Box at = shot.Of(*line);
      EXPECT_EQ(line->Height(), 0);
      EXPECT_GE(shot.Pixels().CountOf(0x000000, at.x, at.y - 1, at.w, 3), at.w * 2 / 3) << line->FullName();
    }
  }
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  qor::Frm_Calendar calendar;
  calendar.Load();
  const WindowShot shot(calendar, machine.Root() / "calendar.png");
  ASSERT_TRUE(shot.Pixels().Ok());
  // A row of the grid's colour all across the box, a few pixels under the weekdays' text line.
  const WindowShot::Box grid = shot.Of(calendar.picMain);
  const long header = static_cast<long>(calendar.picMain.TextHeight("星期"));
  long across = 0;
  for (long r = header; r < header + 10; ++r)
    across = std::max(across, shot.Pixels().CountOf(0xB6BDD2, grid.x, grid.y + r, grid.w, 1));
  EXPECT_GE(across, grid.w - 8);
}

// The longest run of ink across a row of the control's box in the shot.
long RunIn(const WindowShot& shot, const forms::Control& c) {
  const WindowShot::Box at = shot.Of(c);
  return shot.Pixels().LongestRunIn(at.x, at.y, at.w, at.h);
}

TEST(WindowDrawingTest, TheAboutWindowsLinksAreDrawnAndPrintedUnderlined) {
  qortest::TempMachine machine(true);
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  qor::frmAbout about;
  about.Load();
  const WindowShot shot(about, machine.Root() / "about.png");
  ASSERT_TRUE(shot.Pixels().Ok());
  for (const forms::Label* link : {&about.Label2, &about.Label5, &about.Label9}) {
    EXPECT_NE(forms::LookDetail(*link).find(" underline "), std::string::npos) << forms::LookDetail(*link);
    // A line under the text along all of it.
    EXPECT_GE(RunIn(shot, *link), link->Width() / forms::TwipsPerPixelX() - 2)
        << link->FullName();
  }
  // The mail address is blue too, but no link.
  EXPECT_EQ(forms::LookDetail(about.Label4).find(" underline"), std::string::npos);
  EXPECT_LT(RunIn(shot, about.Label4), about.Label4.Width() / forms::TwipsPerPixelX() / 2);
}

}  // namespace

// A picture box keeps what it drew as a list, measures text with its fixed metric, and takes a
// script's press at a pixel in its own scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/script_driver.h"
#include "tests/support/temp_machine.h"

namespace {

using namespace forms;

// Two picture boxes alike but for their scale write each event they get into plain strings, and
// the tests run script actions against the form and compare those strings whole. Presses and
// clicks of both boxes go to one list, moves and releases of the first box to another, so a test
// of one kind is not upset by the other. A move with the left button held also hands the window to
// the system move loop, while a timer counts its ticks.
class Frm_pictures : public Form {
 public:
  Frm_pictures() : Form("Frm_pictures") {
    for (PictureBox* p : {&Pixels, &Twips}) {
      // Both boxes lie on the same spot; the scripts name the box they mean, so the overlap does
      // not matter. In pixels the size is 5055 / 15 = 337 by 2730 / 15 = 182.
      p->Move(120, 480, 5055, 2730);
      On(*p, &Control::MouseDown, this, &Frm_pictures::Picture_MouseDown);
      On(*p, &Control::Click, this, &Frm_pictures::Picture_Click);
    }
    Pixels.ScaleMode = vbPixels;
    On(Pixels, &Control::MouseMove, this, &Frm_pictures::Pixels_MouseMove);
    On(Pixels, &Control::MouseUp, this, &Frm_pictures::Pixels_MouseUp);
    Timer1.Interval = 100;
    On(Timer1, &Timer::Tick, this, &Frm_pictures::Timer1_Timer);
  }
  PictureBox Pixels{this, "Pixels"};
  PictureBox Twips{this, "Twips"};
  Timer Timer1{this, "Timer1"};
  std::vector<std::string> seen, moved;
  int ticks = 0;

 private:
  void Picture_MouseDown(int button, int, float x, float y) {
    // The coordinates are cut to whole numbers so that the strings compare exactly. The box is not
    // named: only the scale of the numbers tells which one was pressed.
    seen.push_back("down " + std::to_string(button) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
  }
  void Picture_Click() { seen.push_back("click"); }
  // The left button held drags the window by its caption.
  void Pixels_MouseMove(int button, int shift, float x, float y) {
    // Recorded before the move loop starts, so the entry stands ahead of whatever happens during
    // the drag.
    moved.push_back("move " + std::to_string(button) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
                    std::to_string(shift));
    if (button == vbLeftButton) BeginSystemMove();
  }
  void Pixels_MouseUp(int button, int, float x, float y) {
    moved.push_back("up " + std::to_string(button) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
  }
  void Timer1_Timer() { ++ticks; }
};

class PictureBoxTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the form goes first, while the
  // driver and its scope still stand.
  qortest::TempMachine machine;
  ScriptDriver driver;
  ScopedUiDriver scope{driver};
  Frm_pictures f;
};

TEST_F(PictureBoxTest, ScaleAndTextMetricInPixelsAndTwips) {
  EXPECT_DOUBLE_EQ(f.Pixels.ScaleWidth(), 333);  // 337 pixels less a border of 2 a side
  // 182 pixels less the same border, 2 at the top and 2 at the bottom.
  EXPECT_DOUBLE_EQ(f.Pixels.ScaleHeight(), 178);
  EXPECT_DOUBLE_EQ(f.Twips.ScaleWidth(), 333 * 15);
  EXPECT_DOUBLE_EQ(f.Pixels.TextHeight("星期"), 12);
  // At 12 pixels a whole character and 6 a half one: 3 * 6 + 2 * 12 = 42.
  EXPECT_DOUBLE_EQ(f.Pixels.TextWidth("15 初六"), 42);  // three half-width characters and two whole
  EXPECT_DOUBLE_EQ(f.Twips.TextHeight("x"), 180);
  // 10.5 points at 96 DPI are 10.5 * 96 / 72 = 14 pixels.
  f.Pixels.Font.Size = 10.5;
  EXPECT_DOUBLE_EQ(f.Pixels.TextHeight("x"), 14);
  f.Pixels.BorderStyle = 0;
  EXPECT_DOUBLE_EQ(f.Pixels.ScaleWidth(), 337);
}

TEST_F(PictureBoxTest, DrawingIsKeptUntilCls) {
  PictureBox& p = f.Pixels;
  p.ForeColor = 255;
  p.Line(0, 0, 10, 5, 0xFFFFFF, PictureBox::LineKind::FilledBox);
  p.Line(1, 2, 3, 4, 0xFF0000, PictureBox::LineKind::Box);
  p.Line(5, 6, 7, 8);
  EXPECT_DOUBLE_EQ(p.CurrentX, 7);
  EXPECT_DOUBLE_EQ(p.CurrentY, 8);
  p.CurrentX = 20;
  p.CurrentY = 30;
  p.Font.Bold = true;
  p.Print("5 廿五");
  // Print ends its line: X returns to 0 and Y goes down by the text's height, 30 + 12 = 42.
  EXPECT_DOUBLE_EQ(p.CurrentX, 0);
  EXPECT_DOUBLE_EQ(p.CurrentY, 42);
  // An ASSERT, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(p.Drawing().size(), 4u);
  EXPECT_EQ(p.Drawing()[0].kind, Drawn::Kind::FilledBox);
  EXPECT_EQ(p.Drawing()[0].colour, 0xFFFFFF);
  EXPECT_EQ(p.Drawing()[1].kind, Drawn::Kind::Box);
  EXPECT_EQ(p.Drawing()[2].kind, Drawn::Kind::Line);
  EXPECT_EQ(p.Drawing()[2].colour, 255);  // no colour given: the fore colour
  const Drawn& text = p.Drawing()[3];
  EXPECT_EQ(text.kind, Drawn::Kind::Text);
  EXPECT_EQ(text.text, "5 廿五");
  EXPECT_DOUBLE_EQ(text.x1, 20);
  EXPECT_DOUBLE_EQ(text.y1, 30);
  // Two half-width characters and two whole ones: 2 * 6 + 2 * 12 = 36.
  EXPECT_DOUBLE_EQ(text.x2, 20 + 36);
  EXPECT_EQ(text.colour, 255);
  EXPECT_TRUE(text.bold);
  p.Cls();
  EXPECT_TRUE(p.Drawing().empty());
  EXPECT_DOUBLE_EQ(p.CurrentY, 0);
}

TEST_F(PictureBoxTest, APressComesAtThePixelInTheBoxsScaleThenTheClick) {
  f.Show();
  ASSERT_TRUE(driver.QueueFormActions("Frm_pictures", "press Pixels 100 50; press Twips 100 50"));
  // The same pixel reads 100, 50 in the first box and 100 * 15, 50 * 15 in the second.
  EXPECT_EQ(f.seen, (std::vector<std::string>{"down 1 100 50", "click", "down 1 1500 750", "click"}));
  std::string error;
  EXPECT_FALSE(driver.QueueFormActions("Frm_pictures", "press Pixels 100", &error));
  EXPECT_NE(error.find("needs the pixels X and Y"), std::string::npos) << error;
  EXPECT_FALSE(driver.QueueFormActions("Frm_pictures", "press Pixels a 5", &error));

  f.Pixels.Line(0, 0, 1, 1);
  f.Unload();
  EXPECT_TRUE(f.Pixels.Drawing().empty());  // an unloaded form comes back as designed
}

TEST_F(PictureBoxTest, MouseActionsAndTheSystemMoveLoopOfAWindowDraggedByItsCaption) {
  f.Show();
  f.moved.clear();
  // Dropped at pixels 100, 20 after 250 ms: the window is there, its timer ran meanwhile, and the
  // release that ended the move reaches no control.
  ASSERT_TRUE(driver.Queue("drop Frm_pictures 100 20 250"));
  // The first move takes the queued drop. The release at 10 5 is swallowed as the end of that
  // drag, and the one at 10 6 arrives, which shows that only one is taken. The right-button press
  // goes to the other list.
  ASSERT_TRUE(driver.QueueFormActions("Frm_pictures", "down Pixels 2 10 5 1; move Pixels 1 10 5; up Pixels 1 10 5; up Pixels 1 10 6"));
  EXPECT_EQ(f.seen.back(), "down 2 10 5");
  EXPECT_EQ(f.moved, (std::vector<std::string>{"move 1 10 5 0", "up 1 10 6"}));
  // 100 * 15 and 20 * 15 twips.
  EXPECT_EQ(f.Left(), 1500);
  EXPECT_EQ(f.Top(), 300);
  // An interval of 100 ms fits twice into the 250 ms of the drag, at 100 and at 200.
  EXPECT_EQ(f.ticks, 2);
  // No answer: the window stays; a move without a button starts no move.
  f.Move(0, 0);
  // The drop was used up above, so this drag finds none, and the release after it reaches the box.
  ASSERT_TRUE(driver.QueueFormActions("Frm_pictures", "move Pixels 1 3 3; move Pixels 0 4 4 2; up Pixels 1 4 4"));
  EXPECT_EQ(f.Left(), 0);
  EXPECT_EQ(f.moved.back(), "up 1 4 4");
  std::string error;
  // Too few numbers, a word for a number, and one number too many: the fourth, the shift state, is
  // the last one taken.
  for (const char* bad : {"down Pixels 1 5", "move Pixels x 1 2", "up Pixels 1 2 3 4 5"})
    EXPECT_FALSE(driver.QueueFormActions("Frm_pictures", bad, &error)) << bad;
  for (const char* bad : {"drop Frm_pictures 1", "drop Frm_pictures 1 2 -5", "drop Frm_pictures a 2"})
    EXPECT_FALSE(driver.Queue(bad, &error)) << bad;
}

}  // namespace

namespace {

using namespace forms;

// The window whose menu a status bar pops up.
class Frm_menuowner : public Form {
 public:
  Frm_menuowner() : Form("Frm_menuowner") {}
  MenuItem Menu_pop{this, "Menu_pop"};
};

// A box whose right-button press pops up another window's menu, as the status bars do.
class Frm_popup : public Form {
 public:
  // The owner is held by reference and must outlive this form.
  explicit Frm_popup(Frm_menuowner& owner) : Form("Frm_popup"), owner_(owner) {
    Box.Move(0, 0, 1500, 600);
    On(Box, &Control::MouseDown, this, &Frm_popup::Box_MouseDown);
    On(Box, &Control::MouseUp, this, &Frm_popup::Box_MouseUp);
  }
  PictureBox Box{this, "Box"};
  std::vector<std::string> seen;

 private:
  void Box_MouseDown(int button, int, float, float) {
    seen.push_back("down " + std::to_string(button));
    // The press is recorded before the menu opens, so its entry comes first whatever the menu
    // does.
    if (button == vbRightButton) owner_.PopupMenu(owner_.Menu_pop);
  }
  void Box_MouseUp(int button, int, float, float) { seen.push_back("up " + std::to_string(button)); }
  Frm_menuowner& owner_;
};

TEST(PopupMenuRelease, AMenuShownAtAPressTakesThatButtonsReleaseOnly) {
  qortest::TempMachine machine;
  ScriptDriver driver;
  ScopedUiDriver scope{driver};
  // Declared before the form that refers to it, and so destroyed after it.
  Frm_menuowner owner;
  Frm_popup f(owner);
  owner.Show();
  f.Show();
  // Answers are queued ahead of the script, because the menu opens inside the press handler while
  // the script is already running.
  ASSERT_TRUE(driver.Queue("menu none"));
  ASSERT_TRUE(driver.Queue("menu none"));
  ASSERT_TRUE(driver.QueueFormActions("Frm_popup", "rightclick Box; down Box 2 5 5; up Box 2 5 5; "
                                                   "down Box 1 5 5; up Box 1 5 5; rightclick Box"));
  // No "up 2" appears, whether the release comes from a rightclick or from an up of its own. The
  // left button's "up 1" shows that the swallowing does not spill over to a later press.
  EXPECT_EQ(f.seen, (std::vector<std::string>{"down 2", "down 2", "down 1", "up 1", "down 2"}));
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
  f.Unload();
  owner.Unload();
}

}  // namespace

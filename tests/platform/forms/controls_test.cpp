// Controls raise their events when code changes them, arrays route by index, timers run on the
// clock, and an unloaded form comes back as designed.
#include <gtest/gtest.h>

#include "platform/forms/desktop.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "platform/vb/color.h"
#include "platform/vb/errors.h"
#include "tests/platform/forms/test_form.h"
#include "tests/support/temp_machine.h"

namespace formstest {
namespace {

// Members are destroyed in reverse order: the form goes first, while the driver and its scope are
// still there, and the scope goes before the driver it refers to. Keep the declarations in this
// order.
class ControlsTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
  ScriptDriver driver;
  ScopedUiDriver scope{driver};
  Frm_test f;

  void SetUp() override {
    f.Load();
    // Loading records an event of its own; a test should see only what it causes itself.
    f.events.clear();
  }
};

TEST_F(ControlsTest, CodeChangesRaiseTheEventsAPersonsChangeWould) {
  struct Case {
    const char* what;
    std::function<void(Frm_test&)> change;
    std::vector<std::string> events;
  };
  // "design" is the text Text1 already has, so writing it is no change. Setting a button's Value
  // presses it: its handler unloads the form and then runs on, which "after unload" records.
  const Case cases[] = {
      {"Text", [](Frm_test& f) { f.Text1.Text = "new"; }, {"Text1_Change"}},
      {"same Text", [](Frm_test& f) { f.Text1.Text = "design"; }, {}},
      {"CheckBox Value", [](Frm_test& f) { f.Check1.Value = vbChecked; }, {"Check1_Click"}},
      {"ListIndex", [](Frm_test& f) { f.Combo1.ListIndex = 1; }, {"Combo1_Click"}},
      {"combo Text", [](Frm_test& f) { f.Combo1.Text = "自由"; }, {}},
      {"option", [](Frm_test& f) { f.Option1[1].Value = true; }, {"Option1_Click(1)"}},
      {"button Value", [](Frm_test& f) { f.Command1[1].Value = true; },
       {"Command1_Click(1)", "Unload", "after unload"}},
  };
  for (const auto& c : cases) {
    f.Unload();  // each case starts from the design
    f.Load();
    // Cleared after both calls, since unloading and loading add events too.
    f.events.clear();
    c.change(f);
    EXPECT_EQ(f.events, c.events) << c.what;
  }
}

TEST_F(ControlsTest, ListsKeepTheirEntriesAndSelection) {
  f.Combo1.ListIndex = 1;
  EXPECT_EQ(f.Combo1.Text(), "二");
  f.Combo1.Text = "一";  // typing an entry's text makes it current
  EXPECT_EQ(f.Combo1.ListIndex, 0);
  // An entry put in before the current one pushes the index from 0 to 1; the selection belongs to
  // the entry, not to the position.
  f.Combo1.AddItem("零", 0);
  EXPECT_EQ(f.Combo1.ListIndex, 1);  // still on "一"
  // Entry 1 is now "一", the current one. Removing it leaves nothing selected; the selection does
  // not pass to a neighbour.
  f.Combo1.RemoveItem(1);
  EXPECT_EQ(f.Combo1.ListIndex, -1);
  // An index past the end throws and leaves the index as it was.
  EXPECT_THROW(f.Combo1.ListIndex = 5, vb::RuntimeError);
  EXPECT_EQ(f.Combo1.ListIndex, -1);

  f.List1.SetSelected(0, true);
  f.List1.SetSelected(2, true);
  EXPECT_EQ(f.List1.SelCount(), 2);
  // The entries are a, b, c with a and c selected. Without a, b moves to 0 and c to 1, and each
  // takes its own mark along.
  f.List1.RemoveItem(0);
  EXPECT_FALSE(f.List1.Selected(0));
  EXPECT_TRUE(f.List1.Selected(1));
  f.List1.Clear();
  EXPECT_EQ(f.List1.ListCount(), 0);
  // Reading an entry that is not there gives an empty text, unlike setting ListIndex, which
  // throws.
  EXPECT_EQ(f.List1.List(0), "");
}

TEST_F(ControlsTest, PickAddsToTheSelectionOfAMultiSelectList) {
  std::string error;
  // Two picks in one script: the second must not clear what the first selected. The line is queued
  // before the form is up and carried out when it is shown.
  ASSERT_TRUE(driver.Queue("form Frm_test pick List1 a; pick List1 c", &error)) << error;
  f.Show();
  EXPECT_TRUE(f.List1.Selected(0));
  EXPECT_FALSE(f.List1.Selected(1));
  EXPECT_TRUE(f.List1.Selected(2));
}

TEST_F(ControlsTest, OptionButtonsOfOneContainerExcludeEachOther) {
  f.Option1[0].Value = true;
  f.Option1[1].Value = true;
  EXPECT_FALSE(f.Option1[0].Value);
  EXPECT_TRUE(f.Option1[1].Value);
}

TEST_F(ControlsTest, ArrayElementsAreFoundByScriptNameAndLoadedAtRunTime) {
  // An element's script name carries its index, and case does not matter. The bare array name
  // finds nothing, as the array itself is no control.
  EXPECT_EQ(f.FindControl("Command1(1)"), &f.Command1[1]);
  EXPECT_EQ(f.FindControl("command1(1)"), &f.Command1[1]);
  EXPECT_EQ(f.FindControl("Command1"), nullptr);
  EXPECT_THROW(f.Command1[7], vb::RuntimeError);

  // The new element copies the caption but starts hidden, so code that loads one has to make it
  // visible.
  auto& extra = f.Command1.Load(2);
  EXPECT_EQ(extra.Caption(), "确定");  // like the lowest element
  EXPECT_FALSE(extra.Visible);
  extra.Value = true;  // the array's handler came along, with the new index
  // The click comes first, and the handler's unloading adds more events after it. From here on
  // extra must not be used: the element it refers to is gone.
  EXPECT_EQ(f.events.front(), "Command1_Click(2)");
  EXPECT_FALSE(f.Command1.Exists(2));  // the handler unloaded the form, and the element went
}

TEST_F(ControlsTest, ArrayElementsLoadedOutOfOrderKeepTheirIndexesUntilTheFormUnloads) {
  const std::size_t designControls = f.Controls().size();
  // This reference is kept through the loads and the unload below, which must not move the element
  // in memory.
  OptionButton& five = f.Option1.Load(5);
  f.Option1.Load(3);
  f.Option1.Load(2);  // into the gap, below the highest
  EXPECT_EQ(f.Option1.Indexes(), (std::vector<int>{0, 1, 2, 3, 5}));
  // Count and UBound agree by chance here: five elements, and 5 as the highest index. Over the gap
  // at 4, code has to go by Indexes, not count up to UBound.
  EXPECT_EQ(f.Option1.Count(), 5);
  EXPECT_EQ(f.Option1.UBound(), 5);
  f.Option1.Unload(3);
  EXPECT_EQ(f.Option1.Indexes(), (std::vector<int>{0, 1, 2, 5}));
  EXPECT_EQ(f.FindControl("Option1(3)"), nullptr);
  for (int i : {0, 1, 2, 5}) {
    EXPECT_EQ(f.Option1[i].Index(), i);
    EXPECT_EQ(f.FindControl("Option1(" + std::to_string(i) + ")"), &f.Option1[i]) << i;
  }
  EXPECT_EQ(&f.Option1[5], &five);

  struct Case {
    const char* what;
    std::function<void()> call;
    int error;
  };
  // 340 stands for an index that is not loaded, and also for unloading an element of the design,
  // which has to stay; 360 for loading an index that is taken.
  const Case cases[] = {
      {"unload a design element", [&] { f.Option1.Unload(1); }, 340},
      {"unload one unloaded before", [&] { f.Option1.Unload(3); }, 340},
      {"unload past the highest", [&] { f.Option1.Unload(6); }, 340},
      {"read a gap", [&] { f.Option1[4]; }, 340},
      {"load a loaded one", [&] { f.Option1.Load(2); }, 360},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const vb::RuntimeError& e) {
      EXPECT_EQ(e.Number(), c.error) << c.what;
    }
  }
  // The refused calls changed nothing.
  EXPECT_EQ(f.Option1.Indexes(), (std::vector<int>{0, 1, 2, 5}));

  five.Value = true;  // the handler came along with the element's own index
  // The whole list is compared: loading and unloading elements raised no events.
  EXPECT_EQ(f.events, (std::vector<std::string>{"Option1_Click(5)"}));
  f.Unload();
  // Unloading the form drops 2 and 5, loaded at run time, and keeps 0 and 1 of the design, so the
  // number of controls is back where it began.
  EXPECT_EQ(f.Option1.Indexes(), (std::vector<int>{0, 1}));
  EXPECT_EQ(f.Controls().size(), designControls);
  EXPECT_EQ(f.FindControl("Option1(1)"), &f.Option1[1]);
}

TEST_F(ControlsTest, TimerFiresOnTheClockOnlyWhileEnabledAndLoaded) {
  auto& clock = sys::Clock::Instance();
  clock.Advance(5000);
  EXPECT_EQ(f.ticks, 0);
  f.Timer1.Enabled = true;
  // The interval is 1000 ms: nothing at 999, the first tick one millisecond later.
  clock.Advance(999);
  EXPECT_EQ(f.ticks, 0);
  clock.Advance(1);
  EXPECT_EQ(f.ticks, 1);
  // One step over two intervals gives two ticks; they are not merged into one.
  clock.Advance(2000);
  EXPECT_EQ(f.ticks, 3);
  f.Timer1.Enabled = false;
  clock.Advance(5000);
  EXPECT_EQ(f.ticks, 3);
  f.Timer1.Enabled = true;
  // Unloaded with the timer running: the form must take it off the clock, or ticks would go on
  // counting.
  f.Unload();
  clock.Advance(5000);
  EXPECT_EQ(f.ticks, 3);
  EXPECT_FALSE(f.Timer1.Enabled);  // back to its design
}

TEST_F(ControlsTest, ShownFormsStandOnTheDesktopInOrder) {
  class Frm_other : public Form {
   public:
    Frm_other() : Form("Frm_other") { StartUpPosition = vbStartUpScreen; Width = 3000; Height = 1000; }
  } other;
  f.Show();
  other.Show();
  // Sizes are in twips, 15 to a pixel, on a screen of 1920 × 1080: (28800 − 3000) / 2 = 12900 from
  // the left and (16200 − 1000) / 2 = 7600 from the top.
  EXPECT_EQ(other.Left, (1920 * 15 - 3000) / 2);
  EXPECT_EQ(other.Top, (1080 * 15 - 1000) / 2);
  EXPECT_EQ(ActiveForm(), &other);
  f.SetTopmost(true);
  auto w = Windows();
  ASSERT_EQ(w.size(), 2u);
  // f was shown first and is not the active form, yet with topmost set it is at index 0.
  EXPECT_EQ(w[0].name, "Frm_test");
  EXPECT_TRUE(w[0].topmost);
  // A hidden form leaves the list of windows although it was not unloaded.
  other.Hide();
  EXPECT_EQ(Windows().size(), 1u);
  f.Unload();
  EXPECT_EQ(driver.Lines().back(), "form Frm_test closed");
}

TEST_F(ControlsTest, SystemColours) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), vb::RGB(255, 255, 255));
  SetSysColor(COLOR_WINDOW, vb::RGB(203, 233, 207));
  // A system colour is looked up when it is resolved, so the constant follows the change; a plain
  // RGB value comes back as it is.
  EXPECT_EQ(ResolveColor(vbWindowBackground), vb::RGB(203, 233, 207));
  EXPECT_EQ(ResolveColor(vb::RGB(1, 2, 3)), vb::RGB(1, 2, 3));
  ResetSysColors();
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), vb::RGB(255, 255, 255));
}

TEST_F(ControlsTest, ExceptionOutOfAHandlerIsReportedNotThrown) {
  // The assignment replaces the form's own handler. The error has to stop at the event: the code
  // that set the text goes on, and the message ends up among the driver's failures.
  f.Text1.Change = [] { throw std::runtime_error("boom"); };
  EXPECT_NO_THROW(f.Text1.Text = "x");
  ASSERT_EQ(driver.Failures().size(), 1u);
  EXPECT_NE(driver.Failures()[0].find("boom"), std::string::npos);
}

}  // namespace
}  // namespace formstest

namespace formstest {
namespace {

// Plain parameter types: passing a property to these compiles only if it converts by itself,
// without the call brackets.
long TakesLong(long v) { return v; }
std::size_t TakesView(std::string_view v) { return v.size(); }

TEST(Properties, ReadAndWriteLikeVbProperties) {
  Frm_test f;
  f.Text1.Text = std::string("ab");
  f.Combo1.Text = "ab";
  EXPECT_TRUE(f.Text1.Text == "ab");
  EXPECT_TRUE("ab" == f.Text1.Text);
  EXPECT_TRUE(f.Text1.Text == f.Combo1.Text());
  EXPECT_EQ(f.Text1.Text + "c", "abc");
  EXPECT_EQ("c" + f.Text1.Text, "cab");
  EXPECT_EQ(TakesView(f.Text1.Text), 2u);
  std::string copy = f.Text1.Text;
  EXPECT_EQ(copy, "ab");
  f.Text1.Left = 100;
  f.Text1.Left += 15;
  // Left went from 100 to 115, and 115 − 15 is 100 again. Sums and differences of properties are
  // plain values.
  f.Command1[0].Left = f.Text1.Left - 15;
  EXPECT_EQ(TakesLong(f.Command1[0].Left), 100);
  EXPECT_TRUE(f.Text1.Left > 100);
  EXPECT_TRUE(f.Text1.Enabled && !f.Text1.Locked);
  f.Text1.Width = f.Text1.Left;
  EXPECT_EQ(f.Text1.Width, 115);
  f.Combo1.Text = "cd";
  // Assigning one property to another hands over the value; each stays the property of its own
  // control.
  f.Text1.Text = f.Combo1.Text;
  EXPECT_EQ(f.Text1.Text(), "cd");
  f.Text1.TabIndex = f.Text1.Left;  // a property of another type converts
  EXPECT_EQ(f.Text1.TabIndex, 115);
}

// Move leaves out what it is not given; a place off the left or top edge is a place, a negative
// size is none.
TEST(Properties, MoveTakesNegativePlacesAndKeepsWhatItIsNotGiven) {
  Frm_test f;
  f.Text1.Move(10, 20, 300, 400);
  // With two arguments only the place changes, and the 300 × 400 from the first call stays.
  f.Text1.Move(-15, -30);
  EXPECT_EQ(f.Text1.Left(), -15);
  EXPECT_EQ(f.Text1.Top(), -30);
  EXPECT_EQ(f.Text1.Width(), 300);
  EXPECT_EQ(f.Text1.Height(), 400);
  // A size of −1 counts as not given, whereas −15 and −30 above were taken as places.
  f.Text1.Move(5, 6, -1, -1);
  EXPECT_EQ(f.Text1.Width(), 300);
  EXPECT_EQ(f.Text1.Height(), 400);
  f.Move(-600, -20, 5000, 3000);
  EXPECT_EQ(f.Left(), -600);
  EXPECT_EQ(f.Top(), -20);
  // Only Left is given: Top stays off the screen at −20.
  f.Move(0);
  EXPECT_EQ(f.Top(), -20);
  EXPECT_EQ(f.Width(), 5000);
}

TEST(Properties, AnAutoSizeLabelTakesTheSizeOfItsCaptionInItsFont) {
  qortest::TempMachine machine;
  Form dialog("Frm_auto");
  Label label(&dialog, "Label1");
  // The space is among the 7 narrow characters.
  label.Caption = "产品名称 Morvel";
  EXPECT_EQ(label.Width(), 1215) << "no AutoSize: the label keeps its size";
  label.AutoSize = true;  // 4 CJK characters and 7 others at 12 px an em: 4 × 12 + 7 × 6 = 90 px
  EXPECT_EQ(label.Width(), 90 * 15);
  EXPECT_EQ(label.Height(), 12 * 15);  // a line as high as an em, as 宋体's
  // 12 points are 16 px at 96 dots per inch, so the caption takes 4 × 16 + 7 × 8 = 120 px.
  // Changing the font alone must size the label anew.
  label.Font.Size = 12;  // 16 px an em, a line of 16 px
  EXPECT_EQ(label.Width(), 120 * 15);
  EXPECT_EQ(label.Height(), 16 * 15);
  // Two lines: the widest counts for the width, 4 × 16 = 64 px, and the height is 2 × 16 = 32 px.
  label.Caption = "第一行\r\n第二行长";
  EXPECT_EQ(label.Width(), 64 * 15);
  EXPECT_EQ(label.Height(), 32 * 15);
  label.Caption = "";
  EXPECT_EQ(label.Width(), 0);
  // An element loaded at run time sizes itself like the element it copies.
  ControlArray<Label> labels(&dialog, "Label2", 0, 0);
  labels[0].AutoSize = true;
  labels[0].Caption = "联网";
  // AutoSize comes along with the copy, which then measures its own caption: 4 × 12 = 48 px. The
  // larger font set on Label1 does not reach here.
  Label& loaded = labels.Load(1);
  loaded.Caption = "网络通知";
  EXPECT_EQ(loaded.Width(), 48 * 15);
}

}  // namespace
}  // namespace formstest

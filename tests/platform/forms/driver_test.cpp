// Forms driven as a person would drive them, through the script driver.
#include <gtest/gtest.h>

#include "platform/forms/desktop.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pickers.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "platform/vb/color.h"
#include "tests/platform/forms/test_form.h"
#include "tests/support/temp_machine.h"

namespace formstest {
namespace {

// The scope comes after the driver it refers to, so it ends first. Each test makes its own forms,
// which are gone before both.
class DriverTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
  ScriptDriver driver;
  ScopedUiDriver scope{driver};

  // A failed ASSERT only leaves this function: the test itself goes on, without the line in the
  // queue.
  void Queue(const std::string& line) {
    std::string error;
    ASSERT_TRUE(driver.Queue(line, &error)) << line << ": " << error;
  }
};

TEST_F(DriverTest, ModalFormTakesItsScriptAndShowReturnsAfterUnload) {
  Frm_test f;
  // The script must be queued before Show, which does not return until the form is done. The
  // quotes keep the semicolon in the text from ending the action.
  Queue(R"(form Frm_test set Text1 "a b; c"; tick Check1; choose Combo1 二; click Command1(0))");
  f.Show(vbModal);
  EXPECT_FALSE(f.Loaded());
  // The button's handler kept these before it unloaded the form; Text1 itself is back at "design"
  // by now, so a caller cannot read it after Show.
  EXPECT_EQ(f.okText, "a b; c");
  EXPECT_EQ(f.okCheck, vbChecked);
  EXPECT_EQ(f.queryUnloadMode, vbFormCode);
  EXPECT_EQ(f.events, (std::vector<std::string>{"Load", "Text1_Change", "Check1_Click",
                                                "Combo1_Click", "Command1_Click(0)", "Unload",
                                                "after unload"}));
  EXPECT_EQ(driver.Lines(), (std::vector<std::string>{"form Frm_test shown", "form Frm_test closed"}));
  EXPECT_TRUE(driver.Failures().empty());
  // Unloading brought the controls back to their design.
  EXPECT_EQ(f.Text1.Text(), "design");
  EXPECT_EQ(f.Check1.Value, vbUnchecked);
  EXPECT_EQ(f.Combo1.ListIndex, -1);
}

TEST_F(DriverTest, UnansweredModalFormIsClosedAsByItsCloseBox) {
  Frm_test f;
  // With nothing queued the driver has to close the form itself, or Show would never return.
  // vbFormControlMenu tells the form that it was the close box and not its own code.
  f.Show(vbModal);
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(f.queryUnloadMode, vbFormControlMenu);
  // A form still open when its actions are used up is closed the same way.
  Frm_test g;
  Queue("form Frm_test set Text1 x");
  g.Show(vbModal);
  EXPECT_FALSE(g.Loaded());
  EXPECT_EQ(g.queryUnloadMode, vbFormControlMenu);
}

TEST_F(DriverTest, FormThatRefusesToCloseIsReportedAndShowStillReturns) {
  Frm_test f;
  f.refuseClose = true;
  f.Show(vbModal);
  // Show has returned, but the form is only hidden, not unloaded: its refusal still holds, and the
  // return of Show is no proof of an unload.
  EXPECT_TRUE(f.Loaded());
  EXPECT_FALSE(f.Visible());
  ASSERT_EQ(driver.Failures().size(), 1u);
  EXPECT_NE(driver.Failures()[0].find("refused to close"), std::string::npos);
}

TEST_F(DriverTest, ActionsAPersonCannotDoAreFailures) {
  Frm_test f;
  f.Load();
  f.Command1[1].Enabled = false;
  f.Text1.Locked = true;
  // Six actions, five failures: one that fails does not stop those after it. The first click on
  // Command1(0) works and closes the form, so the second finds it closed.
  Queue("form Frm_test click Command1(1); set Text1 x; click Nothing1; choose Combo1 三; click Command1(0); click Command1(0)");
  f.Show(vbModal);
  // TakeFailures hands the list over and empties it, as the last check shows.
  auto failures = driver.TakeFailures();
  ASSERT_EQ(failures.size(), 5u);
  EXPECT_NE(failures[0].find("Command1(1) is disabled"), std::string::npos);
  EXPECT_NE(failures[1].find("Text1 is locked"), std::string::npos);
  EXPECT_NE(failures[2].find("no control Nothing1"), std::string::npos);
  EXPECT_NE(failures[3].find("no entry"), std::string::npos);
  EXPECT_NE(failures[4].find("closed before"), std::string::npos);
  EXPECT_TRUE(driver.Failures().empty());
}

TEST_F(DriverTest, TimePassesWhileAModalFormIsShown) {
  Frm_test f;
  // Loaded by hand, so that the timer can be switched on beforehand; Show takes a loaded form as
  // it is and does not put it back to its design.
  f.Load();
  f.Timer1.Enabled = true;
  // 2500 ms at an interval of 1000 ms give two ticks; the form is closed before the third is due.
  Queue("form Frm_test wait 2500; click Command1(1)");
  f.Show(vbModal);
  EXPECT_EQ(f.ticks, 2);
  std::string error;
  // A wait that is no number is refused on queueing, not when its turn comes.
  EXPECT_FALSE(driver.Queue("form Frm_test wait soon", &error));
}

TEST_F(DriverTest, TypedTextIsCutToTheBoxLength) {
  Frm_test f;
  f.Load();
  // The limit counts characters, not bytes: the three that remain are nine bytes in UTF-8.
  f.Text1.MaxLength = 3;
  Queue("form Frm_test set Text1 一二三四五; click Command1(0)");
  f.Show(vbModal);
  EXPECT_EQ(f.okText, "一二三");
}

TEST_F(DriverTest, EnterInTheTextBoxPressesTheButton) {
  Frm_test f;
  // Keys add to the text that is there, where set replaces it: "design" becomes "designx". Enter
  // then runs the handler of Command1(0), which fills okText and unloads from code.
  Queue("form Frm_test key Text1 x; key Text1 enter");
  f.Show(vbModal);
  EXPECT_EQ(f.okText, "designx");
  EXPECT_EQ(f.queryUnloadMode, vbFormCode);
}

TEST_F(DriverTest, MessageBoxesTakeTheirQueuedAnswers) {
  // The word after the answer is a filter. This line is passed over by the first box and kept for
  // the second, though it was queued first.
  Queue("answer no 删除");
  Queue("answer yes");
  // The first box does not contain 删除, so it takes the unfiltered answer.
  EXPECT_EQ(MsgBox("保存吗？", vbYesNo + vbQuestion, "提示"), vbYes);
  EXPECT_EQ(MsgBox("确定删除？", vbYesNo), vbNo);
  // Nothing is queued any more: the box takes its default button, the first unless a flag such as
  // vbDefaultButton2 names another, and the log marks it as default.
  EXPECT_EQ(MsgBox("没有答复", vbYesNoCancel), vbYes);
  EXPECT_EQ(MsgBox("第二个按钮", vbOKCancel + vbDefaultButton2), vbCancel);
  EXPECT_EQ(driver.Lines(), (std::vector<std::string>{
                                "msgbox [提示] 保存吗？ -> yes",
                                "msgbox [Morvel工具箱] 确定删除？ -> no",
                                "msgbox [Morvel工具箱] 没有答复 -> yes (default)",
                                "msgbox [Morvel工具箱] 第二个按钮 -> cancel (default)"}));
  EXPECT_TRUE(driver.Failures().empty());
}

// A box given an empty title shows it empty; only a box given none carries the application title.
TEST_F(DriverTest, AnExplicitlyEmptyTitleStaysEmpty) {
  // An empty literal and an empty std::string both count as a title that was given.
  EXPECT_EQ(MsgBox("空标题", vbOKOnly, ""), vbOK);
  EXPECT_EQ(MsgBox("空标题", vbOKOnly, std::string()), vbOK);
  EXPECT_EQ(MsgBox("无标题", vbOKOnly), vbOK);
  EXPECT_EQ(driver.Lines(), (std::vector<std::string>{"msgbox [] 空标题 -> ok (default)",
                                                      "msgbox [] 空标题 -> ok (default)",
                                                      "msgbox [Morvel工具箱] 无标题 -> ok (default)"}));
}

TEST_F(DriverTest, AnswerThatFitsNoButtonIsAFailure) {
  Queue("answer yes");
  // The box has no yes button, so it falls back on its default and the misfit is reported. The log
  // writes the line break as \n to keep one line for each box.
  EXPECT_EQ(MsgBox("一行\n两行", vbOKOnly), vbOK);
  ASSERT_EQ(driver.Failures().size(), 1u);
  EXPECT_EQ(driver.Lines().back(), "msgbox [Morvel工具箱] 一行\\n两行 -> ok (default)");
}

TEST_F(DriverTest, MessageBoxFromAButtonOfAModalForm) {
  class Frm_ask : public Form {
   public:
    // The constructor's body runs after the members are built, so Command1 exists here although it
    // is declared further down.
    Frm_ask() : Form("Frm_ask") { On(Command1, &Control::Click, this, &Frm_ask::Command1_Click); }
    CommandButton Command1{this, "Command1"};
    int answer = 0;
    void Command1_Click() {
      // The box opens inside the click, while the form's script is still being carried out; its
      // answer comes from a line of its own, not from the form's actions.
      answer = MsgBox("继续？", vbYesNo);
      if (answer == vbYes) Unload();
    }
  } f;
  Queue("form Frm_ask click Command1");
  Queue("answer yes 继续");
  f.Show(vbModal);
  EXPECT_EQ(f.answer, vbYes);
  // The box is logged between shown and closed, as it was answered before the handler unloaded the
  // form.
  EXPECT_EQ(driver.Lines(), (std::vector<std::string>{"form Frm_ask shown", "msgbox [Morvel工具箱] 继续？ -> yes",
                                                     "form Frm_ask closed"}));
}

TEST_F(DriverTest, TimedBoxesAreRecordedAndReturnAtOnce) {
  auto before = sys::Clock::Instance().TickCount();
  // The 2500 ms are recorded with the request but do not pass: the clock stands where it stood.
  MessageBoxTimeout("已保存", "提示", vbInformation, 2500);
  EXPECT_EQ(sys::Clock::Instance().TickCount(), before);
  ASSERT_EQ(driver.TimedBoxes().size(), 1u);
  EXPECT_EQ(driver.TimedBoxes()[0], (TimedBoxRequest{"已保存", "提示", vbInformation, 2500}));
  EXPECT_EQ(driver.Lines().back(), "timedbox [提示] 已保存");
}

TEST_F(DriverTest, PickersAndInputBoxes) {
  // Each picker takes the next pick line, so these must stand in the order of the calls below. The
  // quotes hold a path with a blank together.
  Queue("pick /d/a.xlsx \"/d/b c.xlsx\"");
  Queue("pick cancel");
  Queue("pick /d");
  // Red, green and blue in hex: FF is 255, 80 is 128, 00 is 0.
  Queue("pick #FF8000");
  Queue("pick 宋体 12 bold");
  // The rest of the line is the input, blank included, with no quotes needed.
  Queue("input 你好 世界");
  FileDialogRequest open;
  open.title = "打开";
  open.multiSelect = true;
  EXPECT_EQ(PickFiles(open), (std::vector<std::string>{"/d/a.xlsx", "/d/b c.xlsx"}));
  // Takes "pick cancel". The result is the same empty list as when nothing is queued, so a caller
  // cannot tell the two apart.
  EXPECT_TRUE(PickFiles(open).empty());
  EXPECT_EQ(PickFolder({}), "/d");
  EXPECT_EQ(PickColor(), vb::RGB(255, 128, 0));
  auto font = PickFont();
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Name, "宋体");
  EXPECT_EQ(font->Size, 12);
  EXPECT_TRUE(font->Bold);
  EXPECT_EQ(InputBox("名称"), "你好 世界");
  // Nothing queued: pickers and input boxes are cancelled.
  EXPECT_TRUE(PickFiles(open).empty());
  // Cancelling gives an empty text, not the default that was offered.
  EXPECT_EQ(InputBox("名称", "标题", "默认"), "");
  EXPECT_EQ(driver.Lines().back(), "inputbox [标题] 名称 -> cancel");
  EXPECT_FALSE(driver.HasQueued());
}

// What was queued for boxes that never came is dropped by forget: the next boxes take their defaults.
TEST_F(DriverTest, ForgetDropsWhatNothingAskedFor) {
  // One line of each kind, to show that forget empties them all.
  for (const char* line : {"answer no", "pick /d/a.xlsx", "input 12", "menu none", "form Frm_test click Command1(0)"})
    Queue(line);
  Queue("forget");
  EXPECT_FALSE(driver.HasQueued());
  // The dropped line said no; yes is the default of the box.
  EXPECT_EQ(MsgBox("保存吗？", vbYesNo), vbYes);
  EXPECT_EQ(InputBox("名称"), "");
  EXPECT_TRUE(PickFiles({}).empty());
  // Forget clears only what was there before it: a line queued afterwards is used as usual.
  Queue("input 7");
  EXPECT_EQ(InputBox("名称"), "7");
}

TEST_F(DriverTest, LinesItDoesNotTake) {
  // Missing parts and parts too many are both refused: look takes no text after its control, and
  // snapshot takes exactly one file name. A quote left open is an error and does not run to the
  // end of the line.
  const char* bad[] = {"answer maybe", "forget all", "form Frm_test", "form Frm_test jump Text1",
                       "form Frm_test set Text1", "form Frm_test set Text1 \"open", "pick", "open x",
                       "form Frm_test look Text1 x", "form Frm_test snapshot",
                       "form Frm_test snapshot a.png b.png"};
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(driver.Queue(line, &error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

// An interactive host reads answers from the terminal through Ask.
class AskingDriver : public ScriptDriver {
 public:
  std::vector<std::string> questions;
  std::vector<std::string> replies;

 protected:
  // Notes the question and hands out the replies in turn; nullopt means that nobody answered,
  // which leaves the driver to its default.
  std::optional<std::string> Ask(AskKind, const std::string& question) override {
    questions.push_back(question);
    if (replies.empty()) return std::nullopt;
    std::string r = replies.front();
    replies.erase(replies.begin());
    return r;
  }
};

TEST_F(DriverTest, AskIsTheFallbackOfAnInteractiveHost) {
  AskingDriver asking;
  ScopedUiDriver inner(asking);
  // Each question gets one reply. The form is asked about twice, as set leaves it open and the
  // click closes it; the third reply goes to the message box.
  asking.replies = {"set Text1 typed", "click Command1(0)", "no"};
  Frm_test f;
  f.Show(vbModal);
  EXPECT_EQ(f.okText, "typed");
  EXPECT_EQ(MsgBox("问", vbYesNo), vbNo);
  // The question for a box names the buttons it offers.
  EXPECT_EQ(asking.questions,
            (std::vector<std::string>{"form Frm_test", "form Frm_test", "msgbox [Morvel工具箱] 问 (yes/no)"}));
}

TEST_F(DriverTest, ModelessFormTakesItsActionsAndStaysOpen) {
  Frm_test f;
  // The form's name is matched without regard to case.
  Queue("form FRM_TEST set Text1 x");
  f.Show();
  EXPECT_TRUE(f.Loaded());
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.Text1.Text(), "x");
  // Actions for a form that is open are done at once.
  Queue("form Frm_test set Text1 y");
  EXPECT_EQ(f.Text1.Text(), "y");
  std::string error;
  // As the form is open, the action is tried at once and its error goes back to the caller of
  // Queue. It is not entered among the failures as well, unlike that of a line carried out later.
  EXPECT_FALSE(driver.Queue("form Frm_test click Missing1", &error));
  EXPECT_NE(error.find("no control Missing1"), std::string::npos);
  EXPECT_TRUE(driver.Failures().empty());
  auto windows = Windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].caption, "测试");
  f.Unload();
  EXPECT_TRUE(Windows().empty());
}

}  // namespace
}  // namespace formstest

namespace formstest {
namespace {

// A form with a button that hides it and a menu array that records the index of each item clicked.
// A handler bound to an array gets the index, that of a single control gets none.
class Frm_menu : public Form {
 public:
  Frm_menu() : Form("Frm_menu") {
    On(Command1, &Control::Click, this, &Frm_menu::Command1_Click);
    On(menu_screen, &Control::Click, this, &Frm_menu::menu_screen_Click);
  }
  CommandButton Command1{this, "Command1"};
  MenuItem Menu_show{this, "Menu_show"};
  ControlArray<MenuItem> menu_screen{this, "menu_screen", 0, 3};
  std::vector<int> clicked;

 private:
  void Command1_Click() { Hide(); }  // the dialog hides itself; its caller reads it afterwards
  void menu_screen_Click(int index) { clicked.push_back(index); }
};

TEST(ModalHide, AModalFormThatHidesItselfEndsShowButStaysLoaded) {
  qortest::TempMachine machine;
  ScriptDriver driver;
  ScopedUiDriver scope(driver);
  Frm_menu f;
  ASSERT_TRUE(driver.Queue("form Frm_menu click Command1"));
  f.Show(vbModal);
  EXPECT_TRUE(f.Loaded());
  EXPECT_FALSE(f.Visible());
  // No "closed" line: hiding ends the modal Show but does not unload, so the caller can still read
  // the controls and has to call Unload itself.
  EXPECT_EQ(driver.Lines(), std::vector<std::string>{"form Frm_menu shown"});
  f.Unload();
}

// Stands in for a person who picks item 3 from any menu and leaves every other question
// unanswered.
class MenuDriver : public ScriptDriver {
 protected:
  std::optional<std::string> Ask(AskKind kind, const std::string&) override {
    if (kind == AskKind::PopupMenu) return "menu_screen(3)";
    return std::nullopt;
  }
};

TEST(PopupMenus, TheChosenItemIsClickedAndAMenuItemCanBeClickedByScript) {
  qortest::TempMachine machine;
  MenuDriver driver;
  ScopedUiDriver scope(driver);
  Frm_menu f;
  f.Menu_show.Caption = "显示模式";
  f.Show();
  // The driver answers with a script name, and the item of that name is clicked before the call
  // returns.
  f.PopupMenu(f.Menu_show);
  // The form is open, so this click happens at once, with no menu popped up. It adds no line to
  // the log, where the menu's line stays the last.
  ASSERT_TRUE(driver.Queue("form Frm_menu click menu_screen(0)"));
  EXPECT_EQ(f.clicked, (std::vector<int>{3, 0}));
  EXPECT_EQ(driver.Lines().back(), "menu [显示模式] -> menu_screen(3)");
  f.Unload();
}

}  // namespace
}  // namespace formstest

namespace formstest {
namespace {

TEST(PopupMenus, AQueuedMenuLineAnswersTheNextMenuBeforeThePersonIsAsked) {
  qortest::TempMachine machine;
  MenuDriver driver;
  ScopedUiDriver scope(driver);
  Frm_menu f;
  f.Menu_show.Caption = "显示模式";
  f.Show();
  // Two lines for three menus: the first clicks item 1, "none" closes the second without a click,
  // and the third falls through to Ask, which gives item 3.
  ASSERT_TRUE(driver.Queue("menu menu_screen(1)"));
  ASSERT_TRUE(driver.Queue("menu none"));
  EXPECT_FALSE(driver.Queue("menu"));
  f.PopupMenu(f.Menu_show);
  f.PopupMenu(f.Menu_show);
  f.PopupMenu(f.Menu_show);  // nothing queued: asked
  EXPECT_EQ(f.clicked, (std::vector<int>{1, 3}));
  const std::vector<std::string> expected = {"menu [显示模式] -> menu_screen(1)", "menu [显示模式] -> none",
                                             "menu [显示模式] -> menu_screen(3)"};
  // Both iterators must belong to one container, so this relies on Lines returning a reference and
  // not a copy, and on at least three lines being there.
  EXPECT_EQ(std::vector<std::string>(driver.Lines().end() - 3, driver.Lines().end()), expected);
  f.Unload();
}

}  // namespace
}  // namespace formstest

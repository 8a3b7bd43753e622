// Printing several ranges together through the wizard "多选择区域打印": the list taken from the
// selection and the range box, its order, the jump, the stored options, and Finish stacking the
// ranges as linked pictures on a temporary sheet that is shown, printed, or printed and deleted.
#include "addin/print/multi_area_print.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "addin/print/frm_print_selectarea.h"
#include "common/settings_file.h"
#include "platform/print/spool.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/model/picture.h"
#include "tests/addin/print/print_fixture.h"
#include "tests/support/command_output.h"

namespace {

namespace fs = std::filesystem;

// The scripted UI, and a look at the wizard when its queued actions are used up, before it is
// closed as by its close box.
class LookingDriver : public forms::ScriptDriver {
 public:
  // A copy of the wizard's state taken while it is still open, because the form's controls may no
  // longer be there to ask once the command has returned.
  struct Seen {
    std::vector<std::string> entries;
    int index = -1;
    std::string caption;
    std::string checks;  // blank-row box | source boxes | action boxes, "1" for a checked one
    bool setupEnabled = false, backEnabled = false;
  };
  // Empty until the wizard has been looked at, so a test can tell that no wizard was shown at all
  // from one shown with an empty list.
  std::optional<Seen> seen;

  // The form goes on the stack before the base call, so an Ask made while that call runs finds the
  // form it is about on top. With a dialog opened from within another, the inner one is on top
  // until its own call returns.
  void FormShown(forms::Form& form, bool modal) override {
    shown_.push_back(&form);
    ScriptDriver::FormShown(form, modal);
    shown_.pop_back();
  }

 protected:
  std::optional<std::string> Ask(forms::AskKind kind, const std::string& question) override {
    // Only a question for form actions with the wizard on top leads to a look. Each look replaces
    // the one before, so the state left in seen is that of the last question. The base class still
    // gives the answer, so looking does not change the run.
    if (kind == forms::AskKind::FormActions && !shown_.empty())
      if (auto* wizard = dynamic_cast<qor::Frm_print_selectArea*>(shown_.back())) Look(*wizard);
    return ScriptDriver::Ask(kind, question);
  }

 private:
  void Look(qor::Frm_print_selectArea& w) {
    Seen s;
    s.entries = w.List1.Items();
    s.index = w.List1.ListIndex();
    s.caption = w.Caption();
    auto box = [](const forms::CheckBox& b) { return b.Value() == forms::vbChecked ? "1" : "0"; };
    // The lambda returns a plain char pointer, so one operand has to be a std::string for the + to
    // compile. A blank-row box that is on, the second source box and the third action box give
    // "1|010|001".
    s.checks = box(w.CheckBoxBlankRow) + std::string("|");
    for (int i = 0; i < 3; ++i) s.checks += box(w.Check2[i]);
    s.checks += "|";
    for (int i = 0; i < 3; ++i) s.checks += box(w.Check4[i]);
    s.setupEnabled = w.Command3.Enabled();
    s.backEnabled = w.Command2[1].Enabled();
    seen = s;
  }
  // Borrowed pointers, innermost form last; each is valid only while its FormShown call is
  // running.
  std::vector<forms::Form*> shown_;
};

// Drives the wizard from outside: a test stores options and selects ranges, queues form actions
// and range-box answers, then lets Run open the command. Afterwards it compares the last look at
// the wizard, the boxes shown, the sheets of the book and the recorded print jobs.
class MultiAreaPrintTest : public qortest::PrintTest {
 protected:
  MultiAreaPrintTest() {
    sheet = book->Worksheets().front().get();
    // Fills A1:F20 with texts that name their own cell, so that printed text can be traced to its
    // source: E18 holds "v18-5".
    for (long r = 1; r <= 20; ++r)
      for (long c = 1; c <= 6; ++c)
        sheet->Cells(r, c).SetValue(vb::Variant("v" + std::to_string(r) + "-" + std::to_string(c)));
    // Answers each range box with the next queued entry, in order. An empty queue counts as a
    // cancel, so a box the test did not foresee adds no range.
    host.SetInputBoxHook([this](const xl::InputBoxRequest&) -> std::optional<std::string> {
      if (inputs.empty()) return std::nullopt;
      std::optional<std::string> next = inputs.front();
      inputs.pop_front();
      // A special answer: it renames the sheet while the wizard is open and then cancels the box,
      // which leaves entries already listed for Sheet2 pointing at a name that is gone.
      if (next && *next == "rename Sheet2") {
        book->SheetNamed("Sheet2").SetName("Gone");
        return std::nullopt;
      }
      return next;
    });
    print::SetPrintObserver([this](int number, const print::PrintJob&) { jobs.push_back(number); });
  }
  // The observer captures this fixture, so it must be taken off before jobs is destroyed; a later
  // print would otherwise write into a dead object.
  ~MultiAreaPrintTest() override { print::SetPrintObserver({}); }

  void Select(const std::string& address) { sheet->Range(address).Select(); }
  // The flags are read by position: the blank-row box, the index of the source box, the index of
  // the action box. "021" means no blank row, source box 2 and action box 1, seen in the wizard as
  // "0|001|010".
  void Store(const std::string& flags) {
    qor::AccessIniFile("write", qor::SettingsFile(), "Print", "checkPrintSselectArea", flags);
  }
  // The default "(none)" makes a missing key distinguishable from a stored value.
  static std::string Stored() {
    return vb::CStr(qor::AccessIniFile("readpart", qor::SettingsFile(), "Print", "checkPrintSselectArea", "(none)"));
  }
  // Opens the wizard from the ribbon command and does the actions in it.
  void Run(const std::string& actions = "") {
    // Without the reset, a run that shows no wizard would be judged by the look left over from the
    // run before.
    looking.seen.reset();
    std::string error;
    if (!actions.empty()) {
      // A failed assertion here returns from this helper only; the calling test goes on with its
      // next line.
      ASSERT_TRUE(looking.QueueFormActions("Frm_print_selectArea", actions, &error)) << error;
    }
    qor::ShowMultiAreaPrint();
    // These checks hold for each way a run can end, be it Finish, exit, close or a refusal: no
    // queued action failed or was left over, and the command gave the host back its events, screen
    // updating and alerts.
    EXPECT_TRUE(looking.TakeFailures().empty()) << actions;
    EXPECT_FALSE(looking.HasQueued()) << actions;
    EXPECT_FALSE(qor::State().EventsSuspended);
    EXPECT_TRUE(host.ScreenUpdating());
    EXPECT_TRUE(host.DisplayAlerts());
  }
  // Must be called before Run, since the page setup dialog opens inside the wizard's own run and
  // takes its actions from the queue.
  void AnswerPageSetup(const std::string& actions) {
    std::string error;
    ASSERT_TRUE(looking.QueueFormActions("PageSetup", actions, &error)) << error;
  }
  std::vector<std::string> SheetNames() const {
    std::vector<std::string> names;
    for (const auto& s : book->Sheets()) names.push_back(s->Name());
    return names;
  }
  // Keeps the order of the sheet's shapes; the stacking test relies on the first listed range
  // coming first.
  std::vector<xl::Picture*> Pictures(xl::Worksheet& on) const {
    std::vector<xl::Picture*> pictures;
    for (const auto& shape : on.Shapes())
      if (auto* p = dynamic_cast<xl::Picture*>(shape.get())) pictures.push_back(p);
    return pictures;
  }
  // Spooled jobs are looked up by number padded to six digits, so job 7 is read from "000007.pdf".
  // The longest int with its extension still fits the 16 bytes.
  std::string JobText(int number) const {
    char name[16];
    std::snprintf(name, sizeof name, "%06d.pdf", number);
    return qortest::CommandOutput("pdftotext '" + (print::SpoolFolder() / name).string() + "' -");
  }

  LookingDriver looking;
  // Declared after looking, so the scope is set up once the driver exists and is ended before the
  // driver is destroyed.
  forms::ScopedUiDriver lookingScope{looking};
  xl::Worksheet* sheet = nullptr;
  // An entry without a value stands for a cancelled box, as opposed to an empty queue, which
  // cancels every further box.
  std::deque<std::optional<std::string>> inputs;
  std::vector<int> jobs;
};

using Listed = std::vector<std::string>;

TEST_F(MultiAreaPrintTest, OpeningListsTheSelectedAreasAndAppliesTheStoredOptions) {
  struct Case {
    const char* selection;
    const char* stored;  // nullptr: nothing stored
    Listed entries;
    const char* checks;
    bool setupEnabled;
  };
  // The case with nothing stored has to come first, because what a later case stores remains for
  // those after it. A single selected cell is not listed, yet A22 is when it is one area of
  // several. Wrong flags fall back to the defaults as a whole: "131" and "113" have an index past
  // the last box, and "21" is not read as "021".
  const Case cases[] = {
      {"C3", nullptr, {}, "1|010|001", false},
      {"B2:F20,H1:H3,A22", "0", {"'Sheet1'!$B$2:$F$20", "'Sheet1'!$H$1:$H$3", "'Sheet1'!$A$22"}, "0|100|100", false},
      {"A1:B2", "021", {"'Sheet1'!$A$1:$B$2"}, "0|001|010", true},
      {"C3", "x12", {}, "1|010|001", false},
      {"C3", "131", {}, "1|010|001", false},
      {"C3", "113", {}, "1|010|001", false},
      {"C3", "21", {}, "1|010|001", false},
  };
  for (const Case& c : cases) {
    if (c.stored) Store(c.stored);
    Select(c.selection);
    Run();
    ASSERT_TRUE(looking.seen) << c.selection;
    EXPECT_EQ(looking.seen->entries, c.entries) << c.selection;
    EXPECT_EQ(looking.seen->index, c.entries.empty() ? -1 : 0) << c.selection;
    EXPECT_EQ(looking.seen->checks, c.checks) << (c.stored ? c.stored : "none");
    // The page setup button is enabled only in the case whose stored source index is 2.
    EXPECT_EQ(looking.seen->setupEnabled, c.setupEnabled) << c.selection;
    EXPECT_EQ(looking.seen->caption, "打印多选择区域向导 - 步骤 3步之 1 ");
  }
  EXPECT_EQ(Stored(), "21");  // opening and closing write nothing
}

TEST_F(MultiAreaPrintTest, AnAreaOverTheLinkedPictureLimitEmptiesTheList) {
  // A width of 5 characters is 5 * 7 + 5 = 40 pixels, at 0.75 points each 30 points. The total of
  // exactly 900 is still accepted, so the limit itself is allowed.
  sheet->Range("A:AD").SetColumnWidth(5);  // 30 columns of 30 points: 900 points
  Select("A1:AD3,B5:C6");
  Run();
  EXPECT_EQ(looking.seen->entries, (Listed{"'Sheet1'!$A$1:$AD$3", "'Sheet1'!$B$5:$C$6"}));
  EXPECT_TRUE(looking.MessageBoxes().empty());

  // The same formula backwards: 30.01 points are about 40.013 pixels, less 5 and divided by 7
  // about 5.002 characters. With 29 columns of 30 points the area is now 900.01 wide, just past
  // the limit.
  sheet->Range("AD:AD").SetColumnWidth((30.01 / 0.75 - 5) / 7);  // 900.01 points
  Run();
  ASSERT_EQ(looking.MessageBoxes().size(), 1u);
  EXPECT_EQ(looking.MessageBoxes()[0].request.prompt,
            "选区 $A$1:$AD$3 太宽了！\r\n\r\nExcel对链接图片对象的宽有一定限制。");
  EXPECT_EQ(looking.MessageBoxes()[0].request.buttons, forms::vbCritical);
  EXPECT_EQ(looking.MessageBoxes()[0].request.title, "Morvel工具箱");
  // B5:C6 is within the limits but goes too: one area over the limit drops the whole selection,
  // not just itself.
  EXPECT_TRUE(looking.seen->entries.empty());
  EXPECT_EQ(looking.seen->checks, "1|000|000");  // the blank-row box keeps its design state

  // Three rows of 301 points make 903. No single row can be that high in Excel, so the height has
  // to come from the sum over the area.
  sheet->Range("10:12").SetRowHeight(301);
  Select("A10:B12");
  Run();
  EXPECT_EQ(looking.MessageBoxes().back().request.prompt,
            "选区 $A$10:$B$12 太高了！\r\n\r\nExcel对链接图片对象的高有一定限制。");
  EXPECT_EQ(looking.MessageBoxes().back().request.buttons, forms::vbCritical);
  EXPECT_EQ(looking.MessageBoxes().back().request.title, "Morvel工具箱");
  EXPECT_TRUE(looking.seen->entries.empty());
}

// 添加 refuses a pick at its first area over the limit, with the box of that limit (the too-wide
// one without a title here), and adds nothing of that pick.
TEST_F(MultiAreaPrintTest, AddRefusesAPickWithAnAreaTooWideOrTooHigh) {
  sheet->Range("A:AD").SetColumnWidth(5);
  sheet->Range("AD:AD").SetColumnWidth((30.01 / 0.75 - 5) / 7);  // A:AD 900.01 points
  sheet->Range("10:12").SetRowHeight(301);
  const struct {
    const char* pick;
    const char* prompt;
    const char* title;
  } cases[] = {
      {"Sheet1!$A$1:$AD$3", "选区 $A$1:$AD$3 太宽了！\r\n\r\nExcel对链接图片对象的宽有一定限制。", ""},
      {"Sheet1!$B$5:$C$6,Sheet1!$A$10:$B$12", "选区 $A$10:$B$12 太高了！\r\n\r\nExcel对链接图片对象的高有一定限制。",
       "Morvel工具箱"},
  };
  for (const auto& c : cases) {
    // A small area that fits is listed on opening, so the check at the end shows that a refused
    // pick leaves earlier entries alone.
    Select("E5:F6");
    // In the second case B5:C6 fits and comes before the area that is too high; it must not stay
    // in the list either.
    inputs = {c.pick};
    // The driver keeps the boxes of earlier cases, so the count is compared with the one before
    // the run.
    const std::size_t before = looking.MessageBoxes().size();
    Run("click Command1(0)");
    ASSERT_EQ(looking.MessageBoxes().size(), before + 1) << c.pick;
    const forms::MsgBoxRequest& box = looking.MessageBoxes().back().request;
    EXPECT_EQ(box.prompt, c.prompt);
    EXPECT_EQ(box.title, c.title) << c.pick;
    EXPECT_EQ(box.buttons, forms::vbCritical) << c.pick;
    ASSERT_TRUE(looking.seen) << c.pick;
    EXPECT_EQ(looking.seen->entries, (Listed{"'Sheet1'!$E$5:$F$6"})) << c.pick;
  }
}

// Finish looks at every entry again: one grown over the limit since it was listed stops it with
// Finish's own wording, before any sheet is added or anything printed.
TEST_F(MultiAreaPrintTest, FinishRefusesAnEntryGrownTooWideOrTooHigh) {
  // Action 2 prints, so a size check made too late would show up as a job.
  Store("002");
  const std::vector<std::string> names = SheetNames();
  const struct {
    const char* selection;
    const char* grow;
    const char* prompt;
  } cases[] = {
      {"A1:B2,D1", "B:B", "选区 $A$1:$B$2 太宽了\r\n\r\nExcel对于链接图片对象的宽度有一定限制。"},
      {"D1:E2,D4:E6", "4:6", "选区 $D$4:$E$6 太高了\r\n\r\nExcel对于链接图片对象的高度有一定限制。"},
  };
  for (const auto& c : cases) {
    Select(c.selection);
    // The form is loaded without being shown, which lets the test change the sheet between the
    // listing of the entries and the click on Finish.
    qor::Frm_print_selectArea wizard;
    wizard.Load();
    ASSERT_EQ(wizard.List1.ListCount(), 2) << c.selection;
    // A width of 200 characters is 1405 pixels or 1053.75 points, and three rows of 301 points are
    // 903. In the second case the first entry still fits, so the check has to go on to the second.
    if (c.grow[0] == 'B') sheet->Range(c.grow).SetColumnWidth(200);
    else sheet->Range(c.grow).SetRowHeight(301);
    const std::size_t before = looking.MessageBoxes().size();
    // Setting the button's Value to true stands for a click, and the refusal box is expected as
    // soon as the assignment returns.
    wizard.Command2[3].Value = true;
    ASSERT_EQ(looking.MessageBoxes().size(), before + 1) << c.selection;
    const forms::MsgBoxRequest& box = looking.MessageBoxes().back().request;
    EXPECT_EQ(box.prompt, c.prompt);
    EXPECT_EQ(box.title, "Morvel工具箱");
    EXPECT_EQ(box.buttons, forms::vbCritical);
    EXPECT_EQ(SheetNames(), names) << c.selection;
    EXPECT_TRUE(jobs.empty()) << c.selection;
    EXPECT_EQ(Stored(), "002");
    wizard.Unload();
  }
}

TEST_F(MultiAreaPrintTest, AddAppendsPicksOfThisWorkbookAndTheJumpGoesToTheEntry) {
  book->AddWorksheet(nullptr, sheet);  // Sheet2
  xl::Workbook& other = host.Workbooks().Add();
  // The newly added workbook may have become the active one, while the wizard accepts only ranges
  // of the active workbook.
  book->Activate();
  sheet->Activate();
  Select("A1:B2");
  // One answer for each of the three clicks on add: a pick of two areas, which becomes two
  // entries, a range in the other workbook, which is refused, and a cancel, which adds nothing and
  // shows no box.
  inputs = {"Sheet2!$A$1:$B$2,Sheet2!$D$4", "[" + other.Name() + "]Sheet1!$A$1", std::nullopt};
  Run("click Command1(0); click Command1(0); click Command1(0); dblclick List1 'Sheet2'!$A$1:$B$2");
  EXPECT_EQ(looking.seen->entries, (Listed{"'Sheet1'!$A$1:$B$2", "'Sheet2'!$A$1:$B$2", "'Sheet2'!$D$4"}));
  EXPECT_EQ(looking.seen->index, 1);
  ASSERT_EQ(looking.MessageBoxes().size(), 1u);
  EXPECT_EQ(looking.MessageBoxes()[0].request.prompt,
            other.Name() + "\r\nSheet1!$A$1\r\n\r\n选区必须在活动工作簿内");
  // The jump of the double click outlasts the wizard: its sheet and range are still active and
  // selected after closing.
  EXPECT_EQ(host.ActiveSheet()->Name(), "Sheet2");
  EXPECT_EQ(host.Selection().Address(), "$A$1:$B$2");
}

TEST_F(MultiAreaPrintTest, RemoveUpAndDownKeepTheListInOrder) {
  struct Case {
    const char* selection;
    const char* actions;
    Listed entries;  // addresses after the sheet prefix
    int index;
    const char* timed;  // the timed box shown, or nullptr
  };
  // The index follows the entry that was moved: C3 goes from 1 to 0 with up, and A1:B2 from 0 to 1
  // with down. After a removal it keeps its position, so taking out number 2 of four leaves F6
  // selected at 2; if the last entry went, it falls back to the new last one, and to -1 when the
  // list is empty.
  const Case cases[] = {
      {"A1:B2", "click Command1(1)", {}, -1, nullptr},
      {"A1:B2,C3,D4:E5,F6", "pick List1 'Sheet1'!$F$6; click Command1(1)", {"$A$1:$B$2", "$C$3", "$D$4:$E$5"}, 2, nullptr},
      {"A1:B2,C3,D4:E5,F6", "pick List1 'Sheet1'!$D$4:$E$5; click Command1(1)", {"$A$1:$B$2", "$C$3", "$F$6"}, 2, nullptr},
      {"A1:B2,C3,D4:E5,F6", "pick List1 'Sheet1'!$C$3; click Cmd_up", {"$C$3", "$A$1:$B$2", "$D$4:$E$5", "$F$6"}, 0, nullptr},
      {"A1:B2,C3,D4:E5,F6", "click Cmd_down", {"$C$3", "$A$1:$B$2", "$D$4:$E$5", "$F$6"}, 1, nullptr},
      {"A1:B2,C3,D4:E5,F6", "pick List1 'Sheet1'!$F$6; click Cmd_down", {"$A$1:$B$2", "$C$3", "$D$4:$E$5", "$F$6"}, 3, "已经是最后一行了"},
      {"A1:B2,C3", "click Cmd_up", {"$A$1:$B$2", "$C$3"}, 0, "已经是第一行了"},
      {"A1:B2", "click Command1(1); click Cmd_down", {}, -1, "没有录入数据"},
  };
  for (const Case& c : cases) {
    Select(c.selection);
    const std::size_t timedBefore = looking.TimedBoxes().size();
    Run(c.actions);
    Listed shown;
    // Cuts the sheet prefix, so "'Sheet1'!$C$3" becomes "$C$3".
    for (const std::string& e : looking.seen->entries) shown.push_back(e.substr(e.find('!') + 1));
    EXPECT_EQ(shown, c.entries) << c.actions;
    EXPECT_EQ(looking.seen->index, c.index) << c.actions;
    if (c.timed) {
      ASSERT_EQ(looking.TimedBoxes().size(), timedBefore + 1) << c.actions;
      EXPECT_EQ(looking.TimedBoxes().back().text, c.timed);
      EXPECT_EQ(looking.TimedBoxes().back().milliseconds, 800);
    } else {
      EXPECT_EQ(looking.TimedBoxes().size(), timedBefore) << c.actions;
    }
  }
}

TEST_F(MultiAreaPrintTest, FinishWithAnEmptyListGoesBackToTheFirstStep) {
  const std::vector<std::string> names = SheetNames();
  Select("C3");
  // The single cell leaves the list empty, two clicks on next lead to the last step, and Finish
  // then has to bring the wizard back to step 1, where the back button is disabled again.
  Run("click Command2(2); click Command2(2); click Command2(3)");
  ASSERT_EQ(looking.MessageBoxes().size(), 1u);
  EXPECT_EQ(looking.MessageBoxes()[0].request.prompt, "在第一步中你最少需要选定一个选区");
  EXPECT_EQ(looking.seen->caption, "打印多选择区域向导 - 步骤 3步之 1 ");
  EXPECT_FALSE(looking.seen->backEnabled);
  EXPECT_EQ(SheetNames(), names);
  // A refused Finish does not store the options either.
  EXPECT_EQ(Stored(), "(none)");
}

TEST_F(MultiAreaPrintTest, FinishStacksLinkedPicturesWithOrWithoutTheBlankGap) {
  for (const char* flags : {"000", "100"}) {
    Store(flags);
    // The temporary sheet of the first round is still there and active, so the source sheet has to
    // be activated before selecting, and the sheet names are counted afresh in each round.
    sheet->Activate();
    Select("A1:C3,A5:B9");
    const std::vector<std::string> names = SheetNames();
    Run("click Command2(3)");
    ASSERT_EQ(SheetNames().size(), names.size() + 1) << flags;
    xl::Worksheet* temp = host.ActiveWorksheet();
    ASSERT_NE(temp, sheet);
    EXPECT_FALSE(temp->View().displayGridlines);
    const std::vector<xl::Picture*> pictures = Pictures(*temp);
    ASSERT_EQ(pictures.size(), 2u) << flags;
    // The picture refers to the source range itself, not to a copy of its cells.
    EXPECT_EQ(pictures[0]->linkArea, sheet->Range("A1:C3").FirstArea());
    EXPECT_DOUBLE_EQ(pictures[0]->top, 1);
    EXPECT_DOUBLE_EQ(pictures[0]->left, 0);
    EXPECT_DOUBLE_EQ(pictures[1]->left, 0);
    EXPECT_DOUBLE_EQ(pictures[1]->height, sheet->Range("A5:B9").Height());
    // The first picture starts at 1, so the second starts at 1 plus the height of the first, plus
    // 12.75 when the first flag is set.
    const double gap = flags[0] == '1' ? 12.75 : 0;
    EXPECT_DOUBLE_EQ(pictures[1]->top, pictures[0]->top + pictures[0]->height + gap) << flags;
    // Action 0: the sheet is shown with A1 selected and not printed.
    EXPECT_EQ(host.Selection().Address(), "$A$1");
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(Stored(), flags);
  }
}

TEST_F(MultiAreaPrintTest, PrintAndDeletePrintsTheRangesAsOneJobAndRemovesOnlyTheTemporarySheet) {
  Store("002");
  Select("A1:B2,E18:F20");
  const std::vector<std::string> names = SheetNames();
  Run("click Command2(3)");
  ASSERT_EQ(jobs.size(), 1u);
  const std::string printed = JobText(jobs[0]);
  for (const char* cell : {"v1-1", "v2-2", "v18-5", "v20-6"}) EXPECT_NE(printed.find(cell), std::string::npos) << cell;
  // Row 3 lies in neither range, so its text would mean that more than the selection was printed.
  EXPECT_EQ(printed.find("v3-1"), std::string::npos);
  EXPECT_EQ(SheetNames(), names);
  EXPECT_EQ(sheet->Cells(1, 1).Text(), "v1-1");
  EXPECT_EQ(Stored(), "002");
}

TEST_F(MultiAreaPrintTest, CurrentSheetSourceCopiesItsPageSetupButNotItsPrintArea) {
  // Source 1 takes the setup of the current sheet, and action 1 prints but keeps the temporary
  // sheet, so its page setup can still be read afterwards.
  Store("011");
  xl::PageSetup& from = sheet->PageSetup();
  from.SetOrientation(xl::xlLandscape);
  from.SetOrder(xl::xlOverThenDown);
  from.SetZoom(75);
  from.SetLeftMargin(30);
  from.SetFooterMargin(10);
  from.SetCenterFooter("第 &P 页");
  // Set on the source so that a copied print area would be noticed; on the temporary sheet this
  // address would refer to cells under the pictures, not to the ranges chosen.
  from.SetPrintArea("$A$1:$B$2");
  host.SetStatusBar("busy");
  Select("A1:B2");
  Run("click Command2(3)");
  xl::Worksheet* temp = host.ActiveWorksheet();
  ASSERT_NE(temp, sheet);
  const xl::PageSetup& to = temp->PageSetup();
  EXPECT_EQ(to.Orientation(), xl::xlLandscape);
  EXPECT_EQ(to.Order(), xl::xlOverThenDown);
  EXPECT_EQ(to.Zoom(), 75);
  EXPECT_DOUBLE_EQ(to.LeftMargin(), 30);
  EXPECT_DOUBLE_EQ(to.FooterMargin(), 10);
  EXPECT_EQ(to.CenterFooter(), "第 &P 页");
  EXPECT_EQ(to.PrintArea(), "");
  // The text set before the run is not put back: the command leaves the status bar empty.
  EXPECT_EQ(host.StatusBar(), "");
  EXPECT_EQ(jobs.size(), 1u);
}

TEST_F(MultiAreaPrintTest, PageSetupMakesOneTemporarySheetThatFinishReuses) {
  Store("120");
  Select("A1:B2");
  const std::vector<std::string> names = SheetNames();
  // Actions are queued for one dialog, though the button is clicked twice below; the zoom of 60
  // has to survive the second opening.
  AnswerPageSetup("set Zoom 60; click OK");
  Run("click Command2(2); click Command3; click Command3; click Command2(3)");
  ASSERT_EQ(SheetNames().size(), names.size() + 1);
  xl::Worksheet* temp = host.ActiveWorksheet();
  ASSERT_NE(temp, sheet);
  EXPECT_EQ(temp->PageSetup().Zoom(), 60);
  // The setup dialog works on the temporary sheet, so the source keeps its 100.
  EXPECT_EQ(sheet->PageSetup().Zoom(), 100);
  EXPECT_EQ(Pictures(*temp).size(), 1u);
  EXPECT_EQ(Stored(), "120");

  // 页面设置 and then 退出: the sheet stays, nothing is stored, the source sheet is active again.
  Store("121");
  sheet->Activate();
  Run("click Command2(2); click Command3; click Command2(0)");
  // One sheet left by the first run and one by this run, since leaving the wizard does not remove
  // the sheet made for the page setup.
  EXPECT_EQ(SheetNames().size(), names.size() + 2);
  EXPECT_EQ(host.ActiveSheet(), sheet);
  EXPECT_EQ(Stored(), "121");
  EXPECT_TRUE(jobs.empty());
}

TEST_F(MultiAreaPrintTest, WithoutATemporarySheetNothingIsPastedPrintedOrDeleted) {
  book->AddWorksheet(nullptr, sheet);
  sheet->Activate();
  // A protected structure lets no sheet be added, so the wizard has to manage without a temporary
  // one. With action 2 stored, Finish must not print or delete the active source sheet in its
  // place.
  book->SetProtectStructure(true);
  Store("122");
  Select("A1:B2");
  const std::vector<std::string> names = SheetNames();
  Run("click Command2(2); click Command3; click Command2(3)");
  EXPECT_TRUE(jobs.empty());
  EXPECT_EQ(SheetNames(), names);
  EXPECT_TRUE(sheet->Shapes().empty());
  EXPECT_EQ(host.ActiveSheet(), sheet);
  // The driver's log has no line about the page setup dialog, so the button did not open it for
  // another sheet.
  for (const std::string& line : looking.Lines()) EXPECT_EQ(line.find("PageSetup"), std::string::npos) << line;
  EXPECT_EQ(Stored(), "122");
}

TEST_F(MultiAreaPrintTest, AnEntryThatNoLongerResolvesGetsNoPicture) {
  book->AddWorksheet(nullptr, sheet);  // Sheet2
  sheet->Activate();
  Store("100");
  Select("A1:B2");
  // The first answer lists a range on Sheet2, and the second renames that sheet while the entry
  // stays in the list. Finish skips the entry and still places the picture for Sheet1.
  inputs = {"Sheet2!$A$1:$C$9", "rename Sheet2"};
  Run("click Command1(0); click Command1(0); click Command2(3)");
  const std::vector<xl::Picture*> pictures = Pictures(*host.ActiveWorksheet());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]->linkArea, sheet->Range("A1:B2").FirstArea());
}

TEST_F(MultiAreaPrintTest, NoDialogOnAChartSheet) {
  book->AddChartSheet();
  Run();
  // The command returns before showing the wizard, and Run has by then checked that the host's
  // settings are as they should be on this early way out too.
  EXPECT_FALSE(looking.seen);
  EXPECT_EQ(Stored(), "(none)");
}

}  // namespace

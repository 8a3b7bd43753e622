// Loading the board's settings from [workarea]: defaults, conversions, flag lengths, choices, and
// the title rows frozen on the active sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "addin/frame/addin_state.h"
#include "addin/frame/pending_calls.h"
#include "addin/kanban/kanban_calls.h"
#include "addin/kanban/kanban_settings.h"
#include "common/settings_file.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/window.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace {

// Writes one key of [workarea] to the settings file only. The board state does not change until
// LoadKanbanSettings runs, so each test stores first and loads after.
void Store(const char* key, const std::string& value) {
  qor::AccessIniFile("write", qor::SettingsFile(), "workarea", key, value);
}

class KanbanSettingsTest : public ::testing::Test {
 protected:
  // The board state is shared by the whole process, so every test starts from a newly built one
  // and inherits no values from the test before.
  void SetUp() override { qor::BoardState() = qor::KanbanState{}; }
  // The title row test points HostApplication at an application local to its body, which is gone
  // by the time this runs. Clearing the pointer keeps later tests from following it.
  void TearDown() override { qor::State().HostApplication = nullptr; }
  qortest::TempMachine machine;
};

TEST_F(KanbanSettingsTest, NoFileOrOneThatCannotBeReadGivesEveryDefaultAndNoWorkbookIsNoError) {
  for (bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a folder in the settings file's place" : "no settings file");
    // Creating a folder inside the settings path turns the path itself into a directory, so it
    // exists but cannot be read as a file. This pass comes second because the folder stays in
    // place.
    if (folder) std::filesystem::create_directories(qor::SettingsFile() / "inside");
    // Reset again, or the second pass could succeed on values left by the first load.
    qor::BoardState() = qor::KanbanState{};
    qor::LoadKanbanSettings();
    const qor::KanbanState& s = qor::BoardState();
    EXPECT_EQ(s.ScrollRows, 1);
    EXPECT_EQ(s.PageSeconds, 1);
    EXPECT_EQ(s.BottomBarHeight, 1000);
    EXPECT_EQ(s.MarqueeWidth, 5000);
    EXPECT_EQ(s.MarqueeSpeed, 3);
    EXPECT_EQ(s.MarqueeMode, 2);
    EXPECT_EQ(s.TopBarHeight, 100);
    EXPECT_EQ(s.KanbanDisplayFlags, "1110");
    EXPECT_EQ(s.KanbanBarFlags, "11000000");
    EXPECT_EQ(s.BarBackground, "\\");
    EXPECT_EQ(s.BodyRows, 0);
  }
}

TEST_F(KanbanSettingsTest, ConvertsEachKeyAsItsFormSays) {
  struct Case {
    const char* key;
    const char* value;
    std::function<long(const qor::KanbanState&)> field;
    long expected;
  };
  auto scroll = [](const qor::KanbanState& s) { return long{s.ScrollRows}; };
  auto seconds = [](const qor::KanbanState& s) { return long{s.PageSeconds}; };
  auto top = [](const qor::KanbanState& s) { return long{s.TopBarHeight}; };
  auto mode = [](const qor::KanbanState& s) { return long{s.MarqueeMode}; };
  auto width = [](const qor::KanbanState& s) { return long{s.MarqueeWidth}; };
  // The expected 77 is the value put into the field before the load, so it means "left alone". The
  // two halves go different ways, 2.5 to 2 and 3.5 to 4, which neither cutting off nor rounding up
  // would give.
  const Case cases[] = {
      {"Clo_display3", "abc", seconds, 0},
      {"Clo_display2", "3 rows", scroll, 3},
      {"Clo_display2", "2.5", scroll, 2},  // halves to the even neighbour
      {"Clo_display2", "3.5", scroll, 4},
      {"Clo_display5", "40000", width, 77},  // past 16 bits: the field keeps its value
      {"Clo_display12", "abc", top, 77},     // no number: kept
      {"Clo_display12", "40000", top, 77},
      {"Clo_display12", " 250 ", top, 250},
      {"Clo_display12", "250 px", top, 77},  // read as a whole, not by its start
      {"comcheck4", "1\\从右往左", mode, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    qor::KanbanState& s = qor::BoardState();
    // 77 differs from both defaults, 5000 and 100, so a kept value cannot be mistaken for a
    // default.
    s.MarqueeWidth = s.TopBarHeight = 77;
    Store(c.key, c.value);
    qor::LoadKanbanSettings();
    EXPECT_EQ(c.field(qor::BoardState()), c.expected);
    // Emptied so that this row's value is not loaded again with the next row's key.
    Store(c.key, "");
  }
}

TEST_F(KanbanSettingsTest, FlagsOfAnotherLengthFallBackAsAWhole) {
  // Each row holds the display flags, the bar flags and the display flags expected. Four and eight
  // characters are the accepted lengths.
  const char* cases[][3] = {{"111", "11111111", "1110"},
                            {"11101", "1100000", "1110"},
                            {"0101", "10100001", "0101"}};
  for (auto& c : cases) {
    Store("checkvalue_dowm", c[0]);
    Store("checkvalue_top", c[1]);
    qor::LoadKanbanSettings();
    EXPECT_EQ(qor::BoardState().KanbanDisplayFlags, c[2]) << c[0];
  }
  EXPECT_EQ(qor::BoardState().KanbanBarFlags, "10100001");
  // One character short. The state still holds "10100001" from the last row, so the result shows a
  // fall back to the default, not to the value loaded before.
  Store("checkvalue_top", "1100000");
  qor::LoadKanbanSettings();
  EXPECT_EQ(qor::BoardState().KanbanBarFlags, "11000000");
  // Positions count from 1: the fourth character is the last one, and a fifth lies past the end
  // and reads as off.
  EXPECT_TRUE(qor::FlagOn("1x01", 4));
  EXPECT_FALSE(qor::FlagOn("1x01", 2));  // no digit: off
  EXPECT_FALSE(qor::FlagOn("1x01", 5));
}

// An index of -1 comes both from a written "-1" and from a head that is no number, so the index
// alone does not tell them apart; the text after the separator is returned in either case.
TEST(KanbanChoiceTest, IndexAndTextOfAChoiceValue) {
  struct Case {
    const char* value;
    int index;
    const char* text;
  } cases[] = {
      {"", -1, ""},
      {"1\\", -1, ""},  // two characters or fewer
      {"-1\\abc", -1, "abc"},
      {"2\\第X页，共Y页", 2, "第X页，共Y页"},
      {"1\\从右往左", 1, "从右往左"},
      {"ab\\c", -1, "c"},  // the head is no number
      {"3\\a\\b", 3, "a"},  // the text ends at the second separator
      {"\\xyz", -1, "xyz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qor::ChoiceIndex(c.value), c.index) << c.value;
    EXPECT_EQ(qor::ChoiceText(c.value), c.text) << c.value;
  }
}

TEST_F(KanbanSettingsTest, TitleRowsAreFrozenAndTheBodyRowsCounted) {
  xl::Application app;
  qor::State().HostApplication = &app;
  app.Workbooks().Add();
  xl::Worksheet& sheet = *app.ActiveWorksheet();
  // Ten filled rows: with two title rows the body counts 8, with none 10.
  sheet.Range("A1:C10").SetValue(vb::Variant(std::string("x")));
  Store("Clo_display11", "2");
  qor::LoadKanbanSettings();
  xl::Window window = app.ActiveWindow();
  EXPECT_TRUE(window.FreezePanes());
  EXPECT_EQ(window.SplitRow(), 2);
  EXPECT_EQ(app.Selection().Address(), "$A$1");
  EXPECT_EQ(qor::BoardState().BodyRows, 8);
  EXPECT_FALSE(qor::State().EventsSuspended);
  // Zero title rows must undo the freeze made by the load before, not merely skip making one.
  Store("Clo_display11", "0");
  qor::LoadKanbanSettings();
  EXPECT_FALSE(app.ActiveWindow().FreezePanes());
  EXPECT_EQ(qor::BoardState().BodyRows, 10);
}

TEST_F(KanbanSettingsTest, SettingsCommandOpensTheTableThenTheDialogEvenWhenTheTableFails) {
  // Static so that the lambdas below can use it without a capture. It outlives the test, hence the
  // clear.
  static std::vector<std::string> calls;
  calls.clear();
  qor::pending::RecordStoreCommands store;
  store.openTableOnSheet = [](const std::string& name) {
    calls.push_back("table " + name);
    // Reports the table as failed; the dialog must be called all the same.
    return false;
  };
  qor::pending::SetRecordStoreCommands(store);
  qor::InstallKanbanCalls();
  // Taken after the install so that the copy holds the installed openKanbanSettings; only the
  // dialog call is replaced before the set is put back.
  qor::pending::KanbanCalls kanban = qor::pending::Kanban();
  kanban.showKanbanSettingsDialog = [] { calls.push_back("dialog"); };
  qor::pending::SetKanbanCalls(kanban);
  qor::pending::CallIfSet(qor::pending::Kanban().openKanbanSettings);
  EXPECT_EQ(calls, (std::vector<std::string>{"table 看板", "dialog"}));
  // Both sets of calls outlive the test, so they are emptied to keep the stubs from being called
  // later.
  qor::pending::SetRecordStoreCommands({});
  qor::pending::SetKanbanCalls({});
}

}  // namespace

// Which plain buttons do their whole work: the answer follows the routines handed over, so the
// listing of buttons without a command cannot go stale.
#include <gtest/gtest.h>

#include <string>

#include "addin/frame/command_dispatch.h"
#include "addin/frame/pending_calls.h"
#include "addin/kanban/kanban_calls.h"

namespace {

void Nothing() {}

class ButtonListingTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    qor::pending::SetRecordStoreCommands({});
    qor::pending::SetLiveInputCalls({});
    qor::pending::SetToolCommands({});
    qor::pending::SetKanbanCalls({});
  }
};

TEST_F(ButtonListingTest, AButtonIsBuiltOnceItsRoutineIsHandedOver) {
  struct Case {
    const char* id;
    void (*handOver)();
  };
  const Case cases[] = {
      {"Button482",  // its own refusal on a protected sheet is built; the window comes from live input
       [] {
         qor::pending::LiveInputCalls calls;
         calls.showInputReject = &Nothing;
         qor::pending::SetLiveInputCalls(calls);
       }},
      {"Button421",
       [] {
         qor::pending::ToolCommands commands;
         commands.showSheetSplit = &Nothing;
         qor::pending::SetToolCommands(commands);
       }},
      {"Button564",
       [] {
         qor::pending::ToolCommands commands;
         commands.showManualMerge = &Nothing;
         qor::pending::SetToolCommands(commands);
       }},
      {"Button401",
       [] {
         qor::pending::RecordStoreCommands store;
         store.saveColumnWidths = &Nothing;
         qor::pending::SetRecordStoreCommands(store);
       }},
      {"Button402", &qor::InstallKanbanCalls},
  };
  for (const Case& c : cases) {
    Clear();
    EXPECT_TRUE(qor::HasButtonCommand(c.id)) << c.id;
    EXPECT_FALSE(qor::ButtonTargetBuilt(c.id)) << c.id << " before its routine was handed over";
    c.handOver();
    EXPECT_TRUE(qor::ButtonTargetBuilt(c.id)) << c.id << " after its routine was handed over";
  }
  // Another part's routine does not count for a button.
  Clear();
  qor::InstallKanbanCalls();
  EXPECT_FALSE(qor::ButtonTargetBuilt("Button482"));
}

TEST_F(ButtonListingTest, CommandsOfTheFrameAreAlwaysBuiltAndWindowsWithoutCallPointNever) {
  for (const char* id : {"Button12", "Button14", "Button334", "Button4106", "Button71", "Button91"})
    EXPECT_TRUE(qor::ButtonTargetBuilt(id)) << id;
  qor::InstallKanbanCalls();
  for (const char* id : {"Button436", "Button437", "Button439"}) {
    EXPECT_TRUE(qor::HasButtonCommand(id)) << id;
    EXPECT_FALSE(qor::ButtonTargetBuilt(id)) << id;
  }
  EXPECT_FALSE(qor::ButtonTargetBuilt("Button9999"));
}

}  // namespace

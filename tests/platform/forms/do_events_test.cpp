// Yielding: due timers first, then what the script does at that yield; a sleep only moves the clock.
#include "platform/forms/do_events.h"

#include <gtest/gtest.h>

#include "platform/forms/msgbox.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "tests/platform/forms/test_form.h"
#include "tests/support/temp_machine.h"

namespace formstest {
namespace {

// Holds no form, as the tests work on the clock and the driver; the one that needs a window makes
// its own.
class DoEventsTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
  ScriptDriver driver;
  ScopedUiDriver scope{driver};
};

TEST_F(DoEventsTest, SleepMovesTheClockAndTimersFireAtTheNextYieldBeforeTheScriptsActions) {
  auto& clock = sys::Clock::Instance();
  std::vector<std::string> order;
  // Due after 500 ms, so well within the 600 ms slept, but a due timer waits for DoEvents.
  clock.AddTimer(500, [&] { order.push_back("timer"); }, false);
  driver.QueueAtYield(1, [&] { order.push_back("action"); });
  const auto before = clock.TickCount();
  sys::Sleep(600);
  EXPECT_EQ(clock.TickCount() - before, 600);
  EXPECT_TRUE(order.empty()) << "nothing fires while the program sleeps";
  DoEvents();
  EXPECT_EQ(order, (std::vector<std::string>{"timer", "action"}));
  // The action was used up and the clock has not been moved since, so a second yield adds nothing.
  DoEvents();
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(DoEventsTest, AtYieldLineActsOnTheOpenWindowAtTheNthYield) {
  Frm_test f;
  f.Show(vbModeless);
  std::string error;
  // Queued before the line for yield 1: the number decides when a line acts, not the order of
  // queueing.
  ASSERT_TRUE(driver.Queue("atyield 3 form Frm_test click Command1(1)", &error)) << error;
  ASSERT_TRUE(driver.Queue("atyield 1 answer no", &error)) << error;
  EXPECT_TRUE(f.Loaded()) << "the actions wait for their yield";
  DoEvents();
  DoEvents();
  EXPECT_TRUE(f.Loaded());
  DoEvents();
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(f.events.back(), "after unload");
  // The answer queued at the first yield waits for its box.
  EXPECT_TRUE(driver.HasQueued());
  // Without an answer this box would give its first button, yes; no shows that the waiting answer
  // was used.
  EXPECT_EQ(MsgBox("继续?", vbYesNo), vbNo);
  EXPECT_TRUE(driver.Failures().empty());
}

TEST_F(DoEventsTest, AtYieldLinesAreCheckedWhenQueued) {
  // Yields count from 1. What follows the number is checked as well, so an unknown action is
  // refused now and not two yields later.
  for (const char* line : {"atyield 0 answer yes", "atyield x answer yes", "atyield 2",
                           "atyield 2 frobnicate", "atyield 2 form Frm_test wiggle Text1"}) {
    std::string error;
    EXPECT_FALSE(driver.Queue(line, &error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
  EXPECT_FALSE(driver.HasQueued());
}

}  // namespace
}  // namespace formstest

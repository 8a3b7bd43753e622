/*
 * Checks that timers on the virtual clock fire as Advance moves it, in order of due time.
 */
#include "platform/system/clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/temp_machine.h"

namespace {

TEST(Clock, VirtualTimersFireInOrderOfDueTime) {
  qortest::TempMachine machine;
  auto& clock = sys::Clock::Instance();
  std::vector<std::string> fired;
  clock.AddTimer(100, [&] { fired.push_back("once"); }, false);
  int every = clock.AddTimer(40, [&] { fired.push_back("every"); });
  clock.Advance(99);
  // The repeating timer fires at 40 and 80; at 100 only the other is due, which makes three in
  // all.
  EXPECT_EQ(fired, (std::vector<std::string>{"every", "every"}));
  clock.Advance(1);
  EXPECT_EQ(fired.back(), "once");
  clock.RemoveTimer(every);
  clock.Advance(1000);
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_NEAR(clock.Now(), 46000.5 + 1100.0 / 86400000.0, 1e-9);
}

}  // namespace

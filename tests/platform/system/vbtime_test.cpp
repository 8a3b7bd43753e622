/*
 * Checks that the VB date and time functions read the virtual clock, across midnight too.
 */
#include "platform/system/vbtime.h"

#include <gtest/gtest.h>

#include "platform/system/clock.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace {

TEST(VbTime, ClockFunctionsFollowTheVirtualClock) {
  auto& clock = sys::Clock::Instance();
  const bool wasVirtual = clock.IsVirtual();
  clock.UseVirtual(vb::SerialOfDay(2025, 1, 5) + vb::SerialOfTime(13, 4, 5));
  clock.Advance(500);
  // The half second shows in Timer but not in these texts.
  EXPECT_EQ(vb::CStr(vb::Date()), "2025/1/5");
  EXPECT_EQ(vb::CStr(vb::Time()), "13:04:05");
  EXPECT_EQ(vb::CStr(vb::Now()), "2025/1/5 13:04:05");
  EXPECT_NEAR(vb::Timer(), 13 * 3600 + 4 * 60 + 5.5, 1e-3);
  // Eleven hours after 13:04 is 0:04 on the next day.
  clock.Advance(1000 * 3600 * 11);
  EXPECT_EQ(vb::CStr(vb::Date()), "2025/1/6");
  if (!wasVirtual) clock.UseReal();
}

}  // namespace

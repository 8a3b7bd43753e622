// Key state, screen size and clipboard: process-wide settings that the host program and tests set.
#include <gtest/gtest.h>

#include "platform/system/clipboard.h"
#include "platform/system/keys.h"
#include "platform/system/screen.h"

namespace {

TEST(MachineState, CtrlKeyScreenAndClipboardHoldWhatWasSet) {
  EXPECT_FALSE(sys::IsCtrlHeld());
  sys::SetCtrlHeld(true);
  EXPECT_TRUE(sys::IsCtrlHeld());
  sys::SetCtrlHeld(false);

  // The screen is shared by the process, so it is kept here and put back below.
  sys::ScreenMetrics saved = sys::Screen();
  EXPECT_EQ(sys::GetSystemMetrics(sys::SM_CXSCREEN), 1920);
  EXPECT_EQ(saved.twipsPerPixelX, 15);
  sys::SetScreen({1280, 1024, 1280, 961, 15, 15});
  // The full-screen sizes come from the third and fourth numbers set above, not from the first
  // two.
  EXPECT_EQ(sys::GetSystemMetrics(sys::SM_CXFULLSCREEN), 1280);
  EXPECT_EQ(sys::GetSystemMetrics(sys::SM_CYFULLSCREEN), 961);
  // An index it does not know gives 0.
  EXPECT_EQ(sys::GetSystemMetrics(99), 0);
  sys::SetScreen(saved);

  EXPECT_FALSE(sys::ClipboardHasText());
  sys::SetClipboardText("序号\t名称\r\n");
  // Tab and line end come back unchanged.
  EXPECT_EQ(sys::ClipboardText(), "序号\t名称\r\n");
  sys::ClearClipboard();
  EXPECT_FALSE(sys::ClipboardHasText());
  EXPECT_EQ(sys::ClipboardText(), "");
}

}  // namespace

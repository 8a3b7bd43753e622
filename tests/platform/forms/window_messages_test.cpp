// Hot keys, window procedures and the notification area.
#include <gtest/gtest.h>

#include "platform/forms/desktop.h"
#include "platform/forms/script_driver.h"
#include "platform/forms/tray.h"
#include "platform/forms/window_messages.h"
#include "tests/platform/forms/test_form.h"
#include "tests/support/temp_machine.h"

namespace formstest {
namespace {

// scope refers to driver, so driver is declared first and destroyed after it.
class WindowMessagesTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
  ScriptDriver driver;
  ScopedUiDriver scope{driver};
};

TEST_F(WindowMessagesTest, HotKeysReachTheReplacedWindowProcedure) {
  Frm_test popup, other;
  popup.Show();
  std::vector<long> hotKeys;
  std::vector<int> passedOn;
  // The window's own procedure, then a hook that takes the hot keys and passes on the rest.
  SetWindowProc(popup, [&](Form&, int msg, long, long) -> long {
    passedOn.push_back(msg);
    return 7;
  });
  // Declared apart from its assignment because the second procedure captures it by reference. It
  // is read only when a message arrives, and by then it holds the first procedure, which
  // SetWindowProc returned.
  WindowProcedure saved;
  saved = SetWindowProc(popup, [&](Form& w, int msg, long wp, long lp) -> long {
    if (msg == WM_HOTKEY) {
      hotKeys.push_back(wp);
      return 0;
    }
    return CallWindowProc(saved, w, msg, wp, lp);
  });
  ASSERT_TRUE(RegisterHotKey(popup, 1, 0, vbKeyUp));
  ASSERT_TRUE(RegisterHotKey(popup, 4, 0, vbKeyReturn));
  EXPECT_FALSE(RegisterHotKey(other, 1, 0, vbKeyUp));  // the combination is held
  EXPECT_FALSE(RegisterHotKey(popup, 1, 0, vbKeyDown));  // the id is taken

  // The procedure stores wp, the id given at registration, so Return and then Up yield 4 and then
  // 1. The modifiers belong to the combination: Up with Control held matches nothing.
  EXPECT_TRUE(PressHotKey(0, vbKeyReturn));
  EXPECT_TRUE(PressHotKey(0, vbKeyUp));
  EXPECT_FALSE(PressHotKey(MOD_CONTROL, vbKeyUp));
  EXPECT_EQ(hotKeys, (std::vector<long>{4, 1}));
  // 0x100 is not WM_HOTKEY, so it goes through saved to the first procedure, whose 7 comes back.
  // The hot keys were answered before that call, which is why passedOn holds this one message.
  EXPECT_EQ(SendMessage(popup, 0x100, 0, 0), 7);
  EXPECT_EQ(passedOn, (std::vector<int>{0x100}));

  EXPECT_TRUE(UnregisterHotKey(popup, 4));
  EXPECT_FALSE(PressHotKey(0, vbKeyReturn));
  popup.Unload();  // the window's hot keys go with it
  EXPECT_FALSE(PressHotKey(0, vbKeyUp));
  // The same call failed above while popup held the combination.
  EXPECT_TRUE(RegisterHotKey(other, 1, 0, vbKeyUp));
  other.Unload();
}

TEST_F(WindowMessagesTest, TrayIconReportsClicksAsMouseMovesOfItsWindow) {
  std::vector<int> codes;
  {
    // owner and pic live in this inner block so that they are destroyed while an icon is still
    // registered; codes stays outside it.
    Frm_test owner;
    PictureBox pic{&owner, "Pic1"};
    pic.MouseMove = [&](int, int, float x, float) {
      // The message code arrives as an x position in twips, so dividing by the twips per pixel
      // recovers it. At 15 twips per pixel, 7710 gives 514, which is WM_LBUTTONUP.
      codes.push_back(static_cast<int>(x / TwipsPerPixelX()));
    };
    NotifyIconData data;
    data.window = &pic;
    data.id = 1;
    data.flags = NIF_MESSAGE | NIF_ICON | NIF_INFO;
    data.callbackMessage = WM_MOUSEMOVE;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, data));
    // Only the tip is flagged for this change; the callback message set by NIM_ADD must still be
    // there afterwards.
    data.flags = NIF_TIP;
    data.tip = "看板";
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, data));
    ASSERT_EQ(TrayIcons().size(), 1u);
    EXPECT_EQ(TrayIcons()[0].tip, "看板");
    EXPECT_EQ(TrayIcons()[0].callbackMessage, WM_MOUSEMOVE);

    EXPECT_TRUE(NotifyTrayIcon(&pic, 1, WM_LBUTTONUP));
    EXPECT_TRUE(NotifyTrayIcon(&pic, 1, WM_RBUTTONDBLCLK));
    // No icon has id 2, so the call fails and codes gets no third entry.
    EXPECT_FALSE(NotifyTrayIcon(&pic, 2, WM_LBUTTONUP));
    EXPECT_EQ(codes, (std::vector<int>{WM_LBUTTONUP, WM_RBUTTONDBLCLK}));

    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, data));
    EXPECT_TRUE(TrayIcons().empty());
    // Adds the icon once more, so that the end of the block has one to remove.
    data.flags = NIF_MESSAGE;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, data));
  }
  // The icon's window is gone, and the icon with it.
  EXPECT_TRUE(TrayIcons().empty());
}

}  // namespace
}  // namespace formstest

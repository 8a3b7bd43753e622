// The notice window and the timed message box, seen through the UI driver on a virtual clock.
#include <gtest/gtest.h>

#include "common/notice.h"
#include "common/runtime_state.h"
#include "common/timed_msgbox.h"
#include "platform/forms/desktop.h"
#include "platform/forms/script_driver.h"
#include "platform/system/clock.h"
#include "tests/support/temp_machine.h"

namespace qor {
namespace {

// NoticeWindow() hands out the same window to all tests here, so each test unloads it at the end.
// TearDown runs before the members are destroyed, while the driver is still in place.
class NoticeTest : public ::testing::Test {
 protected:
  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};

  void TearDown() override { NoticeWindow().Unload(); }
};

TEST_F(NoticeTest, ClosesItselfAfterOneAndAHalfSeconds) {
  // The last argument makes the notice close itself; with false it stays until someone unloads it.
  ShowNotice("保存完成", 20, true);
  // The reference stays usable after the window is unloaded, and the checks below read Loaded()
  // through it.
  Frm_Number_check& notice = NoticeWindow();
  EXPECT_EQ(notice.Label1.Caption(), "保存完成");
  EXPECT_EQ(notice.Label1.Font.Size, 20);
  auto windows = forms::Windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(windows[0].topmost);
  EXPECT_EQ(windows[0].width, 7680);
  EXPECT_EQ(windows[0].height, 900);
  // Centred on a screen 1920 pixels wide, at 15 twips to the pixel: (28800 - 7680) / 2 = 10560.
  EXPECT_EQ(windows[0].left, (1920 * 15 - 7680) / 2);

  // The two steps pin the limit down: still open at 1499 ms, closed at 1500 ms.
  sys::Clock::Instance().Advance(1499);
  EXPECT_TRUE(notice.Loaded());
  sys::Clock::Instance().Advance(1);
  EXPECT_FALSE(notice.Loaded());
  EXPECT_TRUE(forms::Windows().empty());
  EXPECT_EQ(driver.Lines(), (std::vector<std::string>{"form Frm_Number_check shown", "notice 保存完成",
                                                     "form Frm_Number_check closed"}));
  // Shown again, it starts from its design.
  notice.Show();
  // Unloading dropped the text and the size 20 set by ShowNotice. A plain Show also leaves the
  // timer off, so this window doesn't close by itself.
  EXPECT_EQ(notice.Label1.Caption(), "  数据校验中，请等候……");
  EXPECT_EQ(notice.Label1.Font.Size, 21.75);
  EXPECT_FALSE(notice.Timer1.Enabled);
}

TEST_F(NoticeTest, ProgressNoticeStaysUntilTheCallerUnloadsIt) {
  ShowNotice("正在处理第1行", 18, false);
  // Ten seconds is far beyond the 1.5 seconds of a notice that closes itself.
  sys::Clock::Instance().Advance(10000);
  ASSERT_TRUE(NoticeWindow().Loaded());
  ShowNotice("正在处理第2行", 18, false);  // shown again while loaded: updated, not reloaded
  EXPECT_EQ(NoticeWindow().Label1.Caption(), "正在处理第2行");
  // Each new text is what a person reads; the same text again is no news.
  ShowNotice("正在处理第2行", 18, false);
  // Three calls leave one "shown" line and two "notice" lines, so a caller may repeat a text
  // without filling the log.
  EXPECT_EQ(driver.Lines(), (std::vector<std::string>{"form Frm_Number_check shown", "notice 正在处理第1行",
                                                     "notice 正在处理第2行"}));
  NoticeWindow().Unload();
  EXPECT_FALSE(NoticeWindow().Loaded());
}

TEST_F(NoticeTest, DraggingWithTheLeftButtonStopsABatchPrint) {
  for (const char* target : {"Label1", "Me"}) {
    RuntimeState().BatchPrintOn = true;
    std::string error;
    // The drag is queued before the window exists and is carried out during ShowNotice, so the
    // flag is already cleared when that call returns.
    ASSERT_TRUE(driver.Queue(std::string("form Frm_Number_check drag ") + target, &error)) << error;
    ShowNotice("批量打印中", 20, false);
    EXPECT_FALSE(RuntimeState().BatchPrintOn) << target;
    // Unloading makes the next target start with a freshly loaded window.
    NoticeWindow().Unload();
  }
  EXPECT_TRUE(driver.Failures().empty());

  // The drag moves the window where it is let go, as a drag by its caption does.
  for (const char* target : {"Label1", "Me"}) {
    std::string error;
    // The drop point is given in pixels and has to be queued before the drag that uses it. The
    // window reports twips: 300 * 15 = 4500 and 200 * 15 = 3000.
    ASSERT_TRUE(driver.Queue("drop Frm_Number_check 300 200", &error)) << error;
    ASSERT_TRUE(driver.Queue(std::string("form Frm_Number_check drag ") + target, &error)) << error;
    ShowNotice("批量打印中", 20, false);
    EXPECT_EQ(NoticeWindow().Left(), 300 * 15) << target;
    EXPECT_EQ(NoticeWindow().Top(), 200 * 15) << target;
    NoticeWindow().Unload();
  }
  EXPECT_TRUE(driver.Failures().empty());

  // The right button does nothing.
  RuntimeState().BatchPrintOn = true;
  ShowNotice("批量打印中", 20, false);
  // The events are raised directly on the label, with the right button in both, so that only the
  // button differs from a drag that would stop the print.
  NoticeWindow().Label1.MouseDown.Raise(forms::vbRightButton, 0, 0, 0);
  NoticeWindow().Label1.MouseMove.Raise(forms::vbRightButton, 0, 0, 0);
  EXPECT_TRUE(RuntimeState().BatchPrintOn);
  // The runtime state outlives this test, so a flag left on would reach the next one.
  RuntimeState().BatchPrintOn = false;
}

TEST_F(NoticeTest, TimedBoxesAreRecordedWithTextTitleStyleAndTime) {
  auto before = sys::Clock::Instance().TickCount();
  TimedMsgBox("权限限制，联网电脑无操作权限", "提示", 0, 2000);
  TimedMsgBox("已完成", "", 64, 2500);
  // The clock hasn't moved although the boxes ask for 2000 and 2500 ms: under the driver a timed
  // box returns at once.
  EXPECT_EQ(sys::Clock::Instance().TickCount(), before);
  EXPECT_EQ(driver.TimedBoxes(),
            (std::vector<forms::TimedBoxRequest>{{"权限限制，联网电脑无操作权限", "提示", 0, 2000},
                                                 {"已完成", "Morvel工具箱", 64, 2500}}));
  // The driver's line leaves out the duration, so times have to be checked through TimedBoxes().
  EXPECT_EQ(driver.Lines().back(), "timedbox [Morvel工具箱] 已完成");
}

}  // namespace
}  // namespace qor

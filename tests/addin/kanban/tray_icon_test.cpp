// The notification-area icon: the records sent to the shell, the notifications decoded from the
// event window's mouse moves, and the icon going with the work-area window.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "addin/kanban/frm_workarea.h"
#include "addin/kanban/tray_icon.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/picture.h"
#include "platform/forms/script_driver.h"
#include "platform/forms/tray.h"
#include "platform/vb/errors.h"
#include "tests/support/temp_machine.h"

namespace {

struct Sent {
  int message;
  qor::TrayRecord record;
};

class TrayIconTest : public ::testing::Test {
 protected:
  void SetUp() override { forms::SetUiDriver(&driver); }
  void TearDown() override { forms::SetUiDriver(nullptr); }
  qor::cTray::Sender Recorder() {
    return [this](int message, const qor::TrayRecord& record, const forms::StdPicture&) {
      sent.push_back({message, record});
      return true;
    };
  }
  // A file of the given bytes in the machine's program folder.
  std::string File(const std::string& name, const std::string& bytes) {
    std::string path = (machine.Program() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  forms::StdPicture Icon() { return forms::LoadPicture(File("a.ico", std::string("\0\0\1\0\1\0\x20\x20", 8) + std::string(14, '\0'))); }

  qortest::TempMachine machine;
  forms::ScriptDriver driver;
  forms::Form owner{"TrayOwner"};
  forms::PictureBox pic{&owner, "Pic1"};
  std::vector<Sent> sent;
};

TEST_F(TrayIconTest, AddTipAndIconSendTheRecordAsTheShellTakesIt) {
  qor::cTray tray(Recorder());
  tray.AddTrayIcon(pic);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].message, forms::NIM_ADD);
  EXPECT_EQ(sent[0].record.cbSize, 488);
  EXPECT_EQ(sent[0].record.uID, 1);
  EXPECT_EQ(sent[0].record.uFlags, 19);
  EXPECT_EQ(sent[0].record.uCallbackMessage, 512);
  EXPECT_EQ(sent[0].record.hIcon, 0);
  EXPECT_EQ(sent[0].record.hWnd, &pic);

  tray.SetTrayIcon(forms::LoadPicture(File("a.bmp", std::string("BM") + std::string(16, '\0') +
                                                        std::string("\x10\0\0\0\x10\0\0\0", 8))));
  EXPECT_EQ(sent.size(), 1u);  // a bitmap is no icon: nothing sent
  forms::StdPicture icon = Icon();
  tray.SetTrayIcon(icon);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].message, forms::NIM_MODIFY);
  EXPECT_EQ(sent[1].record.uFlags, 2);
  EXPECT_EQ(sent[1].record.hIcon, icon.Handle);

  tray.SetTrayTip(std::string(200, 'x'));
  EXPECT_EQ(sent[2].record.uFlags, 4);
  EXPECT_EQ(sent[2].record.szTip.size(), 128u);
  tray.SetTrayTip("看板");
  EXPECT_EQ(sent[3].record.szTip, "\xBF\xB4\xB0\xE5");  // code page 936

  tray.SetTrayMsgbox("info", 1, "", 3000);
  EXPECT_EQ(sent[4].record.uFlags, 23);
  EXPECT_EQ(sent[4].record.dwInfoFlags, 0);  // no title: no icon kind
  EXPECT_EQ(sent[4].record.szTip, "\xBF\xB4\xB0\xE5");
  EXPECT_EQ(sent[4].record.uTimeout, 3000);
}

TEST_F(TrayIconTest, BalloonBeforeAnIconFailsBeforeSendingAndDeliconSendsNothing) {
  qor::cTray tray(Recorder());
  tray.AddTrayIcon(pic);
  try {
    tray.SetTrayMsgbox("info", 1, "t", 100);
    ADD_FAILURE() << "no error";
  } catch (const vb::RuntimeError& e) {
    EXPECT_EQ(e.Number(), 91);
  }
  std::vector<bool> closes;
  tray.TrayMsgBoxClick = [&](bool close) { closes.push_back(close); };
  tray.delicon();
  EXPECT_EQ(closes, std::vector<bool>{true});
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(TrayIconTest, NotificationCodesBecomeEventsThroughTheShell) {
  qor::cTray tray;
  tray.AddTrayIcon(pic);
  tray.SetTrayIcon(Icon());
  std::vector<std::string> events;
  tray.MouseClick = [&](long button, bool dbl) { events.push_back(std::to_string(button) + (dbl ? "d" : "u")); };
  tray.TrayMsgBoxClick = [&](bool close) { events.push_back(close ? "close" : "click"); };
  for (int code : {512, 513, 514, 515, 516, 517, 518, 520, 521, 1028, 1029})
    EXPECT_TRUE(forms::NotifyTrayIcon(&pic, 1, code)) << code;
  EXPECT_EQ(events, (std::vector<std::string>{"1u", "1d", "2u", "2d", "4u", "4d", "close", "click"}));
  tray.DelTrayIcon();
  EXPECT_TRUE(forms::TrayIcons().empty());
}

TEST_F(TrayIconTest, UnloadingTheWorkAreaRemovesItsIcon) {
  qor::Frm_workarea& workarea = qor::Frm_workarea::Instance();
  workarea.Show(forms::vbModeless);
  workarea.mcTray = std::make_unique<qor::cTray>();
  workarea.mcTray->AddTrayIcon(workarea.Pic1);
  ASSERT_EQ(forms::TrayIcons().size(), 1u);
  workarea.Unload();
  EXPECT_TRUE(forms::TrayIcons().empty());
  EXPECT_FALSE(workarea.mcTray);
}

TEST(LoadPictureTest, KindsAndRefusals) {
  qortest::TempMachine machine;
  auto write = [&](const char* name, const std::string& bytes) {
    std::string path = (machine.Program() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x05\0\0\0\x07", 24);
  forms::StdPicture p = forms::LoadPicture(write("a.png", png));
  EXPECT_EQ(p.Type, forms::vbPicTypeBitmap);
  EXPECT_EQ(p.Width, 5);
  EXPECT_EQ(p.Height, 7);
  EXPECT_NE(p.Handle, 0);
  EXPECT_EQ(forms::LoadPicture(write("b.gif", std::string("GIF89a\x03\0\x04\0", 10))).Width, 3);
  EXPECT_TRUE(forms::LoadPicture("").IsEmpty());
  // A PNG header states each side in 32 bits: 1 to 2^31 - 1 pixels are a picture, 0 and more are not.
  auto pngOf = [&](const char* name, const std::string& width, const std::string& height) {
    return write(name, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + width + height);
  };
  const std::string one("\0\0\0\x01", 4), largest("\x7f\xff\xff\xff", 4), zero(4, '\0'), past("\x80\0\0\0", 4);
  p = forms::LoadPicture(pngOf("d.png", one, largest));
  EXPECT_EQ(p.Width, 1);
  EXPECT_EQ(p.Height, 0x7FFFFFFF);
  EXPECT_EQ(forms::LoadPicture(pngOf("e.png", largest, one)).Width, 0x7FFFFFFF);
  for (const std::string& path : {write("c.txt", "hello, not a picture"), (machine.Program() / "missing.png").string(),
                                  pngOf("f.png", zero, one), pngOf("g.png", one, zero), pngOf("h.png", past, one),
                                  pngOf("i.png", one, past)}) {
    try {
      forms::LoadPicture(path);
      ADD_FAILURE() << path;
    } catch (const vb::RuntimeError& e) {
      EXPECT_EQ(e.Number(), 481);
    }
  }
}

}  // namespace

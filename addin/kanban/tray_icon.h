// cTray: one icon in the notification area for a hidden picture box of its owner, and the clicks on
// it reported as events. It knows nothing of the board.
#pragma once

#include <functional>
#include <string>

#include "platform/forms/event.h"
#include "platform/forms/picture.h"
#include "platform/forms/tray.h"

namespace forms {
class PictureBox;
}

namespace qor {

// The notification record in its 488-byte ANSI form: texts are code-page-936 bytes cut to their
// fields (a text that fills its field loses its NUL).
struct TrayRecord {
  static constexpr std::size_t kTipBytes = 128, kInfoBytes = 256, kInfoTitleBytes = 64;
  long cbSize = 0;
  forms::Control* hWnd = nullptr;
  int uID = 0;
  int uFlags = 0;
  int uCallbackMessage = 0;
  long hIcon = 0;
  std::string szTip, szInfo, szInfoTitle;
  long dwState = 0, dwStateMask = 0;
  long uTimeout = 0;
  long dwInfoFlags = 0;
};

class cTray {
 public:
  // How a record reaches the shell; forms::Shell_NotifyIcon unless a test looks at the calls.
  using Sender = std::function<bool(int message, const TrayRecord& record, const forms::StdPicture& icon)>;

  cTray();
  explicit cTray(Sender sender);
  ~cTray();

  void DelTrayIcon();
  void AddTrayIcon(forms::PictureBox& EventPic);
  void SetTrayTip(const std::string& Tip);
  void SetTrayIcon(const forms::StdPicture& Pic);
  // Raises vb::RuntimeError 91 before any icon was accepted, before anything is sent.
  void SetTrayMsgbox(std::string MsgInfo, long MsgFlags, const std::string& MsgTitle, const long& MsgTimeout);
  void delicon();

  forms::Event<long, bool> MouseClick;      // Button (1 left, 2 right, 4 middle), DBClick
  forms::Event<bool> TrayMsgBoxClick;       // CloseClick

  const TrayRecord& Record() const { return record_; }
  // The notification code a mouse move of the event window carries (x in twips), as events.
  void DecodeNotification(long code);

 private:
  void Send(int message);
  void OnMouseMove(float x);

  Sender sender_;
  forms::PictureBox* cPic_ = nullptr;
  TrayRecord record_;
  forms::StdPicture TrayIconPicture_;
  std::string TrayTipText_;
};

}  // namespace qor

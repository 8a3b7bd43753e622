/*
 * Keeps one notification-area icon up to date by filling a single record and sending it with an
 * add, modify or delete message, and turns what the shell reports back into events. AddTrayIcon
 * comes first, because it sets the window and id by which the later messages find the icon.
 * Notifications return as mouse moves on the picture box, with the code in x; OnMouseMove converts
 * it and DecodeNotification raises MouseClick or TrayMsgBoxClick. An exception or a refusal while
 * sending is dropped, so callers hear nothing of it.
 */
#include "addin/kanban/tray_icon.h"

#include "platform/forms/controls.h"
#include "platform/forms/desktop.h"
#include "platform/system/clock.h"
#include "platform/vb/cp936.h"
#include "platform/vb/errors.h"

namespace qor {
namespace {

// Written out because TrayRecord itself is not laid out that way: ten 4-byte fields and texts of
// 128, 256 and 64 bytes make 40 + 448 = 488.
constexpr long kRecordSize = 488;
constexpr int kTrayId = 1;
constexpr int kAddFlags = forms::NIF_MESSAGE | forms::NIF_ICON | forms::NIF_INFO;                 // 19
constexpr int kBalloonFlags = forms::NIF_MESSAGE | forms::NIF_ICON | forms::NIF_TIP | forms::NIF_INFO;  // 23
constexpr int kObjectNotSet = 91;

// A text as its field holds it: code-page-936 bytes, cut to the field.
std::string Field(const std::string& text, std::size_t size) { return vb::ToCp936(text).substr(0, size); }

bool SendToShell(int message, const TrayRecord& r, const forms::StdPicture& icon) {
  forms::NotifyIconData data;
  data.window = r.hWnd;
  data.id = r.uID;
  data.flags = r.uFlags;
  data.callbackMessage = r.uCallbackMessage;
  data.icon = r.hIcon != 0 ? icon.Path : std::string();
  data.tip = vb::FromCp936(r.szTip);
  data.info = vb::FromCp936(r.szInfo);
  data.infoTitle = vb::FromCp936(r.szInfoTitle);
  data.infoFlags = static_cast<int>(r.dwInfoFlags);
  data.timeout = r.uTimeout;
  return forms::Shell_NotifyIcon(message, data);
}

}  // namespace

cTray::cTray() : cTray(SendToShell) {}
cTray::cTray(Sender sender) : sender_(std::move(sender)) {}

// The handler set in AddTrayIcon captures this, so it is unhooked here; the picture box must still
// exist at that moment.
cTray::~cTray() {
  if (cPic_ != nullptr) cPic_->MouseMove = nullptr;
}

void cTray::Send(int message) {
  try {
    sender_(message, record_, TrayIconPicture_);
  } catch (...) {
  }
}

void cTray::DelTrayIcon() {
  record_.uFlags = 0;
  Send(forms::NIM_DELETE);
  sys::Clock::Instance().RunDueTimers();
}

void cTray::AddTrayIcon(forms::PictureBox& EventPic) {
  if (cPic_ != nullptr && cPic_ != &EventPic) cPic_->MouseMove = nullptr;
  cPic_ = &EventPic;
  cPic_->MouseMove = [this](int, int, float x, float) { OnMouseMove(x); };
  record_.uID = kTrayId;
  record_.hWnd = cPic_;
  record_.cbSize = kRecordSize;
  record_.uFlags = kAddFlags;
  record_.uCallbackMessage = forms::WM_MOUSEMOVE;
  record_.dwState = 0;
  record_.dwStateMask = 0;
  Send(forms::NIM_ADD);
}

void cTray::SetTrayTip(const std::string& Tip) {
  record_.szTip = Field(Tip, TrayRecord::kTipBytes);
  TrayTipText_ = Tip;
  record_.uFlags = forms::NIF_TIP;
  Send(forms::NIM_MODIFY);
}

// A picture that is no icon is ignored, and the one accepted earlier stays.
void cTray::SetTrayIcon(const forms::StdPicture& Pic) {
  if (Pic.Type != forms::vbPicTypeIcon) return;
  TrayIconPicture_ = Pic;
  record_.hIcon = Pic.Handle;
  record_.uFlags = forms::NIF_ICON;
  Send(forms::NIM_MODIFY);
}

void cTray::SetTrayMsgbox(std::string MsgInfo, long MsgFlags, const std::string& MsgTitle, const long& MsgTimeout) {
  if (TrayIconPicture_.IsEmpty()) throw vb::RuntimeError(kObjectNotSet);
  record_.cbSize = kRecordSize;
  record_.hWnd = cPic_;
  record_.uID = kTrayId;
  record_.uFlags = kBalloonFlags;
  record_.uCallbackMessage = forms::WM_MOUSEMOVE;
  record_.hIcon = TrayIconPicture_.Handle;
  record_.szTip = Field(TrayTipText_, TrayRecord::kTipBytes);
  record_.dwState = 0;
  record_.dwStateMask = 0;
  record_.szInfo = Field(MsgInfo, TrayRecord::kInfoBytes);
  record_.szInfoTitle = Field(MsgTitle, TrayRecord::kInfoTitleBytes);
  record_.dwInfoFlags = MsgTitle.empty() ? 0 : MsgFlags;
  record_.uTimeout = MsgTimeout;
  Send(forms::NIM_MODIFY);
}

// Raises the same event as a balloon that timed out; nothing goes to the shell from here.
void cTray::delicon() { TrayMsgBoxClick.Raise(true); }

// The code arrives scaled to twips: at 15 twips a pixel, 514 (left button up) comes in as 7710,
// and 7710 / 15 gives 514 back.
void cTray::OnMouseMove(float x) { DecodeNotification(static_cast<long>(x / forms::TwipsPerPixelX())); }

// Windows reports a double click as up, double click, up, so a left one raises (1, false), (1,
// true) and (1, false) in turn.
void cTray::DecodeNotification(long code) {
  switch (code) {
    case forms::WM_LBUTTONUP: MouseClick.Raise(1, false); break;
    case forms::WM_LBUTTONDBLCLK: MouseClick.Raise(1, true); break;
    case forms::WM_RBUTTONUP: MouseClick.Raise(2, false); break;
    case forms::WM_RBUTTONDBLCLK: MouseClick.Raise(2, true); break;
    case forms::WM_MBUTTONUP: MouseClick.Raise(4, false); break;
    case forms::WM_MBUTTONDBLCLK: MouseClick.Raise(4, true); break;
    case forms::NIN_BALLOONTIMEOUT: TrayMsgBoxClick.Raise(true); break;
    case forms::NIN_BALLOONUSERCLICK: TrayMsgBoxClick.Raise(false); break;
    default: break;
  }
}

}  // namespace qor

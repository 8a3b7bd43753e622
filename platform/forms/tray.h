// The notification area: icons that programs add for a window of theirs (Shell_NotifyIcon), and
// the notifications a person's mouse on an icon sends to that window.
#pragma once

#include <string>
#include <vector>

namespace forms {

class Control;

inline constexpr int NIM_ADD = 0;
inline constexpr int NIM_MODIFY = 1;
inline constexpr int NIM_DELETE = 2;
inline constexpr int NIF_MESSAGE = 1;
inline constexpr int NIF_ICON = 2;
inline constexpr int NIF_TIP = 4;
inline constexpr int NIF_INFO = 16;

// Notification codes
inline constexpr int WM_MOUSEMOVE = 512;
inline constexpr int WM_LBUTTONDOWN = 513;
inline constexpr int WM_LBUTTONUP = 514;
inline constexpr int WM_LBUTTONDBLCLK = 515;
inline constexpr int WM_RBUTTONDOWN = 516;
inline constexpr int WM_RBUTTONUP = 517;
inline constexpr int WM_RBUTTONDBLCLK = 518;
inline constexpr int WM_MBUTTONUP = 520;
inline constexpr int WM_MBUTTONDBLCLK = 521;
inline constexpr int NIN_BALLOONTIMEOUT = 1028;
inline constexpr int NIN_BALLOONUSERCLICK = 1029;

struct NotifyIconData {
  Control* window = nullptr;  // hWnd: the control whose window gets the notifications
  int id = 0;                 // uID
  int flags = 0;              // uFlags: which of the fields below a call sets
  int callbackMessage = 0;    // uCallbackMessage
  std::string icon;           // hIcon: the icon picture (its file); empty: none
  std::string tip;            // szTip
  std::string info;           // szInfo: balloon text
  std::string infoTitle;      // szInfoTitle
  int infoFlags = 0;          // dwInfoFlags
  long timeout = 0;           // uTimeout
};

// Shell_NotifyIcon(NIM_ADD | NIM_MODIFY | NIM_DELETE, data). The shell refuses (false) a call
// without a window, an add of an icon that is there, a change or removal of one that is not.
bool Shell_NotifyIcon(int message, const NotifyIconData& data);
// The icons of the notification area in the order they were added.
std::vector<NotifyIconData> TrayIcons();
// Removes every icon of a control (its window is gone).
void ForgetTrayIcons(const Control* window);
// A person's mouse on an icon, or its balloon: the shell sends the code to the icon's window with
// its callback message. With the callback message WM_MOUSEMOVE the window's control reports it as
// a mouse move whose x is the code in pixels (given in twips). False when there is no such icon.
bool NotifyTrayIcon(const Control* window, int id, int code);

}  // namespace forms

/*
 * Keeps one process-wide list of notification-area icons, keyed by window and id together.
 * Shell_NotifyIcon edits the list, and NotifyTrayIcon looks an entry up and turns a notification
 * code into a mouse move on its window. Entries hold a bare pointer to the control, so
 * ForgetTrayIcons has to run before that control is destroyed.
 */
#include "platform/forms/tray.h"

#include <algorithm>

#include "platform/forms/control.h"
#include "platform/forms/desktop.h"

namespace forms {

namespace {

// Allocated once and never freed, so a window torn down during process exit can still remove its
// icons.
std::vector<NotifyIconData>& Icons() {
  static auto* icons = new std::vector<NotifyIconData>;
  return *icons;
}

std::vector<NotifyIconData>::iterator Find(const Control* window, int id) {
  auto& icons = Icons();
  return std::find_if(icons.begin(), icons.end(), [&](const NotifyIconData& d) {
    return d.window == window && d.id == id;
  });
}

void Apply(NotifyIconData& icon, const NotifyIconData& data) {
  if (data.flags & NIF_MESSAGE) icon.callbackMessage = data.callbackMessage;
  if (data.flags & NIF_ICON) icon.icon = data.icon;
  if (data.flags & NIF_TIP) icon.tip = data.tip;
  if (data.flags & NIF_INFO) {
    icon.info = data.info;
    icon.infoTitle = data.infoTitle;
    icon.infoFlags = data.infoFlags;
    icon.timeout = data.timeout;
  }
  // Replaced, not merged: an add with flags 3 and then a modify with 4 keeps the message and icon,
  // but leaves flags at 4.
  icon.flags = data.flags;
}

}  // namespace

bool Shell_NotifyIcon(int message, const NotifyIconData& data) {
  if (!data.window) return false;
  auto it = Find(data.window, data.id);
  switch (message) {
    case NIM_ADD: {
      if (it != Icons().end()) return false;
      NotifyIconData icon;
      icon.window = data.window;
      icon.id = data.id;
      Apply(icon, data);
      Icons().push_back(icon);
      return true;
    }
    case NIM_MODIFY:
      if (it == Icons().end()) return false;
      Apply(*it, data);
      return true;
    case NIM_DELETE:
      if (it == Icons().end()) return false;
      Icons().erase(it);
      return true;
    default:
      return false;
  }
}

std::vector<NotifyIconData> TrayIcons() { return Icons(); }

void ForgetTrayIcons(const Control* window) {
  std::erase_if(Icons(), [&](const NotifyIconData& d) { return d.window == window; });
}

bool NotifyTrayIcon(const Control* window, int id, int code) {
  auto it = Find(window, id);
  if (it == Icons().end()) return false;
  if (it->callbackMessage == WM_MOUSEMOVE) {
    Control* target = it->window;
    // At 15 twips per pixel, code 513 arrives as x = 7695. A handler may remove the icon, so the
    // iterator must not be used after this call.
    target->MouseMove.Raise(0, 0, static_cast<float>(code) * TwipsPerPixelX(), 0.0f);
  }
  return true;
}

}  // namespace forms

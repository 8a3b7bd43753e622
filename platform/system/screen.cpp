/*
 * Keeps the process's one ScreenMetrics behind a mutex and passes it in and out as a whole copy,
 * so a reader such as GetSystemMetrics gets a width and height set together.
 */
#include "platform/system/screen.h"

#include <mutex>

namespace sys {
namespace {
std::mutex g_mutex;
ScreenMetrics g_screen;
}  // namespace

ScreenMetrics Screen() {
  std::lock_guard lock(g_mutex);
  return g_screen;
}

void SetScreen(const ScreenMetrics& metrics) {
  std::lock_guard lock(g_mutex);
  g_screen = metrics;
}

int GetSystemMetrics(int index) {
  ScreenMetrics s = Screen();
  switch (index) {
    case SM_CXSCREEN: return s.width;
    case SM_CYSCREEN: return s.height;
    case SM_CXFULLSCREEN: return s.fullScreenClientWidth;
    case SM_CYFULLSCREEN: return s.fullScreenClientHeight;
    default: return 0;
  }
}

}  // namespace sys

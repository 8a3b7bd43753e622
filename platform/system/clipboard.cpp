/*
 * Keeps one optional string under one mutex.
 */
#include "platform/system/clipboard.h"

#include <mutex>
#include <optional>

namespace sys {
namespace {
std::mutex g_mutex;
// No value means no text; an empty string that was set still counts as text, though ClipboardText
// returns "" for both.
std::optional<std::string> g_text;
}  // namespace

bool ClipboardHasText() {
  std::lock_guard lock(g_mutex);
  return g_text.has_value();
}

std::string ClipboardText() {
  std::lock_guard lock(g_mutex);
  return g_text.value_or(std::string());
}

void SetClipboardText(const std::string& text) {
  std::lock_guard lock(g_mutex);
  g_text = text;
}

void ClearClipboard() {
  std::lock_guard lock(g_mutex);
  g_text.reset();
}

}  // namespace sys

#include "common/open_in_shell.h"

#include "platform/system/shell.h"

namespace qor {
namespace {

// The desktop's file manager and opener, which shows a folder or a file where it lies.
constexpr const char* kFileManager = "xdg-open";

}  // namespace

void OpenInShell(const std::string& target) {
  int result = sys::ShellExecute("", target, sys::WindowStyle::NormalFocus);
  if (result <= 32) sys::RunProgram({kFileManager, target}, sys::WindowStyle::MinimizedFocus);
}

}  // namespace qor

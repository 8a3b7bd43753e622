/*
 * Holds the state of the program's lifetime: its single-instance lock, exit status, registered
 * windows and end flags. Windows register themselves, and EndProgram unloads those still loaded,
 * releases the lock and then calls the observer.
 */
#include "setup/program_end.h"

#include <algorithm>
#include <vector>

#include "platform/forms/msgbox.h"
#include "platform/system/single_instance.h"

namespace qor::setup {
namespace {

bool g_ended = false;
int g_exitStatus = 0;
bool g_ending = false;
std::function<void()> g_observer;

std::vector<forms::Form*>& Windows() {
  static std::vector<forms::Form*> windows;
  return windows;
}

}  // namespace

bool TakeProgramLock() {
  switch (sys::TakeSingleInstanceLock(kSetupProgramName)) {
    case sys::InstanceLock::Taken: return true;
    case sys::InstanceLock::HeldElsewhere: return false;
    case sys::InstanceLock::CannotCreate: break;
  }
  forms::MsgBox("不能在文件夹\"" + sys::SingleInstanceLockFolder().string() + "\"中创建文件，程序无法启动，请检查该文件夹的写入权限",
                forms::vbOKOnly | forms::vbCritical, "Morvel工具箱");
  // Only a lock that cannot be created sets status 1; one held elsewhere leaves it at 0.
  g_exitStatus = 1;
  return false;
}

int ProgramExitStatus() { return g_exitStatus; }

void RegisterProgramWindow(forms::Form& window) {
  auto& windows = Windows();
  if (std::find(windows.begin(), windows.end(), &window) == windows.end()) windows.push_back(&window);
}

void UnregisterProgramWindow(forms::Form& window) {
  auto& windows = Windows();
  windows.erase(std::remove(windows.begin(), windows.end(), &window), windows.end());
}

void EndProgram() {
  if (g_ended || g_ending) return;
  // Set before the unloading, so that a window calling EndProgram from its own unload handler
  // returns at once.
  g_ending = true;
  // Children first: the windows registered last are the pages inside the main window.
  auto windows = Windows();
  // Walks a copy, so a window that unregisters meanwhile does not invalidate the iterators.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    forms::Form* window = *it;
    if (!window->Loaded()) continue;
    try {
      window->Unload(forms::vbAppWindows);
    } catch (...) {
    }
  }
  g_ended = true;
  g_ending = false;
  sys::ReleaseSingleInstanceLock(kSetupProgramName);
  if (g_observer) g_observer();
}

bool ProgramEnded() { return g_ended || g_ending; }

void SetProgramEndObserver(std::function<void()> observer) { g_observer = std::move(observer); }

// Clears the flags and the status only; registered windows and the observer stay.
void ResetProgramEnd() {
  g_ended = false;
  g_ending = false;
  g_exitStatus = 0;
}

}  // namespace qor::setup

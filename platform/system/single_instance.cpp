#include "platform/system/single_instance.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/system/filelock.h"
#include "platform/system/machine.h"

namespace sys {
namespace fs = std::filesystem;
namespace {

std::mutex g_mutex;
// The locks this process holds, by program name and machine folder.
std::map<std::string, std::unique_ptr<FileLock>>& HeldLocks() {
  static std::map<std::string, std::unique_ptr<FileLock>> locks;
  return locks;
}

fs::path LockFile(std::string_view program) {
  fs::path folder = MachineFolder() / "locks";
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder / (std::string(program) + ".lock");
}

}  // namespace

bool TakeSingleInstanceLock(std::string_view program) {
  std::lock_guard guard(g_mutex);
  fs::path file = LockFile(program);
  auto& held = HeldLocks();
  if (held.count(file.string()) != 0) return true;
  { std::ofstream touch(file, std::ios::app); }
  auto lock = std::make_unique<FileLock>(file, true);
  if (!lock->Held()) return false;
  held.emplace(file.string(), std::move(lock));
  return true;
}

void ReleaseSingleInstanceLock(std::string_view program) {
  std::lock_guard guard(g_mutex);
  HeldLocks().erase(LockFile(program).string());
}

}  // namespace sys

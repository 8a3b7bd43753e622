#include "platform/system/single_instance.h"

#include <fcntl.h>
#include <unistd.h>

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
  const fs::path folder = SingleInstanceLockFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder / (std::string(program) + ".lock");
}

}  // namespace

fs::path SingleInstanceLockFolder() { return MachineFolder() / "locks"; }

InstanceLock TakeSingleInstanceLock(std::string_view program) {
  std::lock_guard guard(g_mutex);
  fs::path file = LockFile(program);
  auto& held = HeldLocks();
  if (held.count(file.string()) != 0) return InstanceLock::Taken;
  // A lock file that cannot be made (or opened for writing) is told apart from one another holds.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return InstanceLock::CannotCreate;
  ::close(fd);
  auto lock = std::make_unique<FileLock>(file, true);
  if (!lock->Held()) return InstanceLock::HeldElsewhere;
  held.emplace(file.string(), std::move(lock));
  return InstanceLock::Taken;
}

void ReleaseSingleInstanceLock(std::string_view program) {
  std::lock_guard guard(g_mutex);
  HeldLocks().erase(LockFile(program).string());
}

}  // namespace sys

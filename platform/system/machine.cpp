#include "platform/system/machine.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

namespace sys {
namespace fs = std::filesystem;
namespace {

std::mutex g_mutex;
std::optional<fs::path> g_machine;
std::optional<fs::path> g_program;

fs::path Ensure(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  return p;
}

}  // namespace

fs::path OwnBinary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnBinary), &info) != 0 && info.dli_fname != nullptr) {
    fs::path p(info.dli_fname);
    if (p.is_absolute() && p.extension() == ".so") return p;
  }
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() / "program" : exe;
}

fs::path MachineFolder() {
  std::lock_guard lock(g_mutex);
  if (g_machine) return Ensure(*g_machine);
  if (const char* env = std::getenv("QOR_MACHINE"); env != nullptr && *env != '\0')
    return Ensure(fs::path(env));
  const char* home = std::getenv("HOME");
  return Ensure(fs::path(home != nullptr ? home : "/tmp") / ".morvel" / "machine");
}

void SetMachineFolder(const fs::path& folder) {
  std::lock_guard lock(g_mutex);
  g_machine = folder;
}

void UseMachineFolderOfCommandLine(const fs::path& folder) {
  std::error_code ec;
  fs::path machine = fs::absolute(folder, ec);
  fs::create_directories(machine, ec);
  setenv("QOR_MACHINE", machine.c_str(), 1);
  SetMachineFolder(machine);
}

fs::path ProgramFolder() {
  std::lock_guard lock(g_mutex);
  if (g_program) return *g_program;
  if (const char* env = std::getenv("QOR_PROGRAM_DIR"); env != nullptr && *env != '\0')
    return fs::path(env);
  return OwnBinary().parent_path();
}

void SetProgramFolder(const fs::path& folder) {
  std::lock_guard lock(g_mutex);
  g_program = folder;
}

fs::path SpecialFolder(std::string_view name) {
  fs::path base = MachineFolder();
  if (name == "Desktop") return Ensure(base / "Desktop");
  if (name == "MyDocuments") return Ensure(base / "Documents");
  if (name == "Temp") return Ensure(base / "Temp");
  if (name == "AppData") return Ensure(base / "AppData");
  if (name == "CommonFiles") return Ensure(base / "Program Files" / "Common Files");
  if (name == "Windows") return Ensure(base / "Windows");
  if (name == "System") return Ensure(base / "Windows" / "System32");
  return Ensure(base / std::string(name));
}

}  // namespace sys

#include "tests/support/temp_machine.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/system/clock.h"
#include "platform/system/machine.h"

namespace qortest {
namespace fs = std::filesystem;

TempMachine::TempMachine(bool copyProgramFiles) {
  static std::atomic<int> counter{0};
  root_ = fs::temp_directory_path() /
          ("qor-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(root_);
  machine_ = root_ / "machine";
  program_ = root_ / "program";
  fs::create_directories(machine_);
  fs::create_directories(program_);
  if (copyProgramFiles) {
    for (auto& entry : fs::directory_iterator(BuiltProgramFolder())) {
      // Data files only: the binaries stay where they were built.
      auto ext = entry.path().extension().string();
      if (entry.is_regular_file() && ext != ".so" && ext != "" )
        fs::copy(entry.path(), program_ / entry.path().filename(), fs::copy_options::overwrite_existing);
      else if (entry.is_directory())
        fs::copy(entry.path(), program_ / entry.path().filename(), fs::copy_options::recursive);
    }
  }
  sys::SetMachineFolder(machine_);
  sys::SetProgramFolder(program_);
  sys::Clock::Instance().RemoveAllTimers();
  sys::Clock::Instance().UseVirtual(46000.5);  // 2025-12-09 12:00
}

TempMachine::~TempMachine() {
  sys::Clock::Instance().RemoveAllTimers();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path BuiltProgramFolder() { return fs::path(QOR_PROGRAM_DIR); }
fs::path SourceFolder() { return fs::path(QOR_SOURCE_DIR); }

}  // namespace qortest

#include "tests/support/temp_machine.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "tests/support/saved_workbooks.h"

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
  // The data files as the build laid them: never those of build/program, where a run of the
  // programs may have changed or added files.
  if (copyProgramFiles) fs::copy(BuiltProgramDataFolder(), program_, fs::copy_options::recursive);
  sys::SetMachineFolder(machine_);
  sys::SetProgramFolder(program_);
  sys::Clock::Instance().RemoveAllTimers();
  sys::Clock::Instance().UseVirtual(46000.5);  // 2025-12-09 12:00
}

TempMachine::~TempMachine() {
  sys::Clock::Instance().RemoveAllTimers();
  // Every workbook a test saved is one other programs read: each of its parts well-formed XML.
  ExpectSavedWorkbooksWellFormed(root_);
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path BuiltProgramFolder() { return fs::path(QOR_PROGRAM_DIR); }
fs::path BuiltProgramDataFolder() { return fs::path(QOR_PROGRAM_DATA_DIR); }
fs::path SourceFolder() { return fs::path(QOR_SOURCE_DIR); }

}  // namespace qortest

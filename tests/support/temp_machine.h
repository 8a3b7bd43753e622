// A fresh machine for one test: a temporary machine folder and a temporary program folder
// (a copy of the built program folder's data files when asked for), a virtual clock.
#pragma once

#include <filesystem>

namespace qortest {

class TempMachine {
 public:
  // copyProgramFiles: lay QORBase.db, TimeData.db and the other data files the build lays into the
  // program folder, as built, into the temporary program folder (which, as a fresh one, holds no
  // record database).
  explicit TempMachine(bool copyProgramFiles = false);
  ~TempMachine();
  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  const std::filesystem::path& Machine() const { return machine_; }
  const std::filesystem::path& Program() const { return program_; }

 private:
  std::filesystem::path root_, machine_, program_;
};

// The built program folder (build/program), the data files of the program folder as the build
// made them (build/program-data), and the source tree.
std::filesystem::path BuiltProgramFolder();
std::filesystem::path BuiltProgramDataFolder();
std::filesystem::path SourceFolder();

}  // namespace qortest

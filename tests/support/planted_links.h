// Links another user of the machine could leave in a shared folder at the names a program might
// write, each pointing at a file of the person's own: a test runs a road and checks that the file
// still holds its bytes. While one lives, the temporary folder (TMPDIR) is a folder of the test's own.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"

namespace qortest {

class PlantedLinks {
 public:
  // root: a folder of the test's own; the shared folder and the person's file are made in it.
  explicit PlantedLinks(const std::filesystem::path& root) : shared_(root / "shared-temp"), target_(root / "mine.txt") {
    std::filesystem::create_directories(shared_);
    std::ofstream(target_, std::ios::binary) << kBytes;
    if (const char* was = std::getenv("TMPDIR")) oldTmp_ = was, hadTmp_ = true;
    ::setenv("TMPDIR", shared_.c_str(), 1);
  }
  ~PlantedLinks() {
    if (hadTmp_) ::setenv("TMPDIR", oldTmp_.c_str(), 1);
    else ::unsetenv("TMPDIR");
  }
  PlantedLinks(const PlantedLinks&) = delete;
  PlantedLinks& operator=(const PlantedLinks&) = delete;

  // The shared temporary folder.
  const std::filesystem::path& Shared() const { return shared_; }
  // Plants a link at each name, in the shared folder unless the name is a path of its own.
  void Plant(std::initializer_list<std::string> names) {
    for (const std::string& name : names) {
      const std::filesystem::path at = std::filesystem::path(name).is_absolute() ? std::filesystem::path(name) : shared_ / name;
      std::filesystem::create_symlink(target_, at);
      planted_.push_back(at);
    }
  }
  // The names with this process's number, as a road would build them.
  static std::string WithPid(const std::string& before, const std::string& after) {
    return before + std::to_string(::getpid()) + after;
  }
  // Whether the person's file still holds what it held.
  bool TargetKept() const { return FileBytes(target_) == kBytes; }
  const std::filesystem::path& Target() const { return target_; }

 private:
  static constexpr const char* kBytes = "the person's own text\n";
  std::filesystem::path shared_, target_;
  std::vector<std::filesystem::path> planted_;
  std::string oldTmp_;
  bool hadTmp_ = false;
};

}  // namespace qortest

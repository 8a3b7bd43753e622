// A network data folder shared by the helper processes of a test: the seed system database with key
// 零件A (编号 主键, 长度 数字) in 项目明细规则, and the record database with the key's record table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/robustness/helper_process.h"
#include "tests/support/temp_machine.h"

namespace qortest {

class SharedFolderTest : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "零件A";

  void SetUp() override;

  // A helper as one more computer on the network: a machine folder of its own, the shared folder
  // as its network data folder.
  std::unique_ptr<HelperProcess> Computer(const std::vector<std::string>& args);
  // A helper in local mode on the test's own machine and program folder.
  std::unique_ptr<HelperProcess> ThisComputer(const std::vector<std::string>& args);
  std::filesystem::path Share(const std::string& name) const { return share_ / name; }

  TempMachine machine_{true};
  std::filesystem::path share_;
  int computers_ = 0;
};

// The first row of a statement on a database, its fields joined by "|"; empty when there is none.
std::string Value(const std::filesystem::path& database, const std::string& sql);

// Whether any of the texts holds SQLite's own words for a locked file, which must never reach a person.
bool ShowsSqliteLockText(const std::string& output);

}  // namespace qortest

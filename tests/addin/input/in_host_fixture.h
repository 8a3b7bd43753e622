// A machine with the add-in installed and switched on, for the tests that drive the input lists
// through qorhost: the workbook file each test writes, the system database and settings file of
// the program folder, and a run of a script on the workbook.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/db_access.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "tests/addin/input/host_lines.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/temp_machine.h"

namespace qortest {

class InHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto reg = InstallAddin(m.Machine(), m.Program());
    ASSERT_EQ(reg.status, 0) << reg.err;
  }
  std::filesystem::path Book() const { return m.Root() / "book.xlsx"; }
  std::filesystem::path Saved() const { return m.Root() / "saved.xlsx"; }
  void Sql(const std::string& script) {
    db::Connection cn(qor::ConnectionString((m.Program() / "QORBase.db").string()));
    cn.ExecuteScript(script);
  }
  void Ini(const std::string& section, const std::string& key, const std::string& value) {
    qor::AccessIniFile("write", m.Program() / "TimeData.db", section, key, value);
  }
  // Opens the workbook, runs the script and gives the lines printed that start with one of the
  // prefixes (SHOWRUN set: everything printed goes to stderr too).
  std::string Run(const std::string& script, const std::vector<std::string>& prefixes,
                  const std::vector<std::string>& options = {}) {
    const HostRun run =
        RunHostScript("open \"" + Book().string() + "\"\n" + script, m.Machine(), m.Program(), options);
    EXPECT_EQ(run.status, 0) << run.err;
    if (getenv("SHOWRUN")) std::cerr << run.out << run.err;
    return LinesStartingWith(run.out, prefixes);
  }

  TempMachine m{true};
};

}  // namespace qortest

// The add-in in qorhost for in-host tests: a fresh machine with the add-in registered and the
// toolbox switched on, as the set-up program leaves it; the program folder's system database,
// record database and settings file to prepare; workbooks to open; and runs of a script, whole or
// filtered to the lines a test reads.
// Test programs that use it link qor_hostprocess.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/db_access.h"
#include "common/settings_file.h"
#include "platform/db/connection.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/workbooks.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/record_database.h"
#include "tests/support/temp_machine.h"

namespace qortest {

// The lines of a qorhost run that start with one of the prefixes, in order.
inline std::string LinesStartingWith(const std::string& out, const std::vector<std::string>& prefixes) {
  std::string kept, line;
  std::istringstream in(out);
  while (std::getline(in, line))
    for (const std::string& p : prefixes)
      if (line.rfind(p, 0) == 0) {
        kept += line + "\n";
        break;
      }
  return kept;
}

class AddinInHostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto reg = InstallAddin(m.Machine(), m.Program());
    ASSERT_EQ(reg.status, 0) << reg.err;
  }
  // Statements on the program folder's system database.
  void Sql(const std::string& script) {
    db::Connection cn(qor::ConnectionString((m.Program() / "QORBase.db").string()));
    cn.ExecuteScript(script);
  }
  // One statement with its parameters on the program folder's system database.
  void Sql(const std::string& statement, const db::Params& params) {
    db::Connection cn(qor::ConnectionString((m.Program() / "QORBase.db").string()));
    cn.Execute(statement, params);
  }
  // The program folder's record database Data.db, written as the add-in writes it when first needed.
  std::filesystem::path MakeRecordDatabase() { return qortest::MakeRecordDatabase(m); }
  // A key of the program folder's settings file.
  void Ini(const std::string& section, const std::string& key, const std::string& value) {
    qor::AccessIniFile("write", m.Program() / "TimeData.db", section, key, value);
  }
  // A workbook file in the machine's root folder (file may name a subfolder, which is made): a new
  // workbook, filled by fill, saved as .xlsx.
  std::filesystem::path MakeWorkbook(const std::string& file, const std::function<void(xl::Workbook&)>& fill) {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Add();
    fill(book);
    const std::filesystem::path path = m.Root() / file;
    std::filesystem::create_directories(path.parent_path());
    book.SaveAs(path, xl::xlOpenXMLWorkbook);
    return path;
  }
  // The whole run of a script (SHOWRUN set: everything printed goes to stderr too).
  HostRun RunScript(const std::string& script, const std::vector<std::string>& options = {}) {
    HostRun run = RunHostScript(script, m.Machine(), m.Program(), options);
    if (getenv("SHOWRUN")) std::cerr << run.out << run.err;
    return run;
  }
  // The lines of a run that start with one of the prefixes; the run has to succeed.
  std::string RunLines(const std::string& script, const std::vector<std::string>& prefixes,
                       const std::vector<std::string>& options = {}) {
    const HostRun run = RunScript(script, options);
    EXPECT_EQ(run.status, 0) << run.err;
    return LinesStartingWith(run.out, prefixes);
  }

  // The record operation chosen and run on the active sheet.
  static std::string Operation(const std::string& operation) {
    return "choose rxddSelectSheet " + operation + "\nclick Button512\n";
  }
  // 修改 of the sheet rows of ref.
  static std::string ModifyAt(const std::string& ref) { return "select " + ref + "\n" + Operation("修改"); }
  // 删除 of the sheet rows of ref, answered yes.
  static std::string DeleteAt(const std::string& ref) {
    return "select " + ref + "\nchoose rxddSelectSheet 删除\nanswer yes 将删除\nclick Button512\n";
  }
  // A line that prints TEXT, to cut a run's output into the parts its steps printed.
  static std::string Mark(const std::string& text) { return "sql QORBase.db \"SELECT '" + text + "'\"\n"; }
  // What a run printed between the lines Mark(from) and Mark(to) printed.
  static std::string Between(const std::string& out, const std::string& from, const std::string& to) {
    const std::size_t a = out.find(from + "\n"), b = out.find(to + "\n");
    if (a == std::string::npos || b == std::string::npos || b < a) return "<missing " + from + ">";
    return out.substr(a + from.size() + 1, b - a - from.size() - 1);
  }

  TempMachine m{true};
};

}  // namespace qortest

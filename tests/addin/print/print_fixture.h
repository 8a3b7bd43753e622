// The print commands on a host handed to the add-in, on a machine with the program's databases;
// the person's part is answered by the scripted UI.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/record_store_calls.h"
#include "common/runtime_state.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace qortest {

class PrintTest : public ::testing::Test {
 protected:
  PrintTest() {
    qor::RuntimeState() = qor::RuntimeFields{};  // the paths of this test's program folder
    qor::InstallRecordStoreCalls();
    qor::State().HostApplication = &host;
    qor::State().EventsSuspended = false;
    book = &host.Workbooks().Add();
  }
  ~PrintTest() override { qor::State().HostApplication = nullptr; }

  // Rows of a sheet as "A|B|C" texts, from row 2 to the last row given.
  static std::vector<std::string> Entries(xl::Worksheet& sheet, long last) {
    std::vector<std::string> rows;
    for (long r = 2; r <= last; ++r)
      rows.push_back(sheet.Cells(r, 1).Text() + "|" + sheet.Cells(r, 2).Text() + "|" + sheet.Cells(r, 3).Text());
    return rows;
  }
  std::filesystem::path MakeFile(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
    return path;
  }

  TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Workbook* book = nullptr;
};

}  // namespace qortest

// A tool dialog on one blank sheet of a host handed to the add-in: the host's prompts and built-in
// dialogs are answered by the scripted UI (queue their answers with driver.QueueInput), and every
// prompt the host showed is kept.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "addin/frame/addin_state.h"
#include "platform/forms/script_driver.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/support/temp_machine.h"

namespace qortest {

class ToolOnSheetTest : public ::testing::Test {
 protected:
  ToolOnSheetTest() {
    qor::State().HostApplication = &host;
    sheet = &host.Workbooks().Add().WorksheetAt(1);
    host.SetInputBoxHook([this](const xl::InputBoxRequest& r) {
      prompts.push_back(r);
      return driver.InputBox(forms::InputBoxRequest{r.prompt, r.title, r.defaultText});
    });
    host.SetDialogHook([this](int index) { return driver.BuiltInDialog(index); });
  }
  ~ToolOnSheetTest() override { qor::State().HostApplication = nullptr; }

  // The texts of a block of cells, one string a row.
  std::vector<std::string> Rows(const std::string& address) {
    const xl::Area a = sheet->Range(address).FirstArea();
    std::vector<std::string> rows;
    for (long r = a.row1; r <= a.row2; ++r) {
      std::string row;
      for (long c = a.col1; c <= a.col2; ++c) row += sheet->Cells(r, c).Text();
      rows.push_back(row);
    }
    return rows;
  }

  TempMachine machine{true};
  forms::ScriptDriver driver;
  forms::ScopedUiDriver scope{driver};
  xl::Application host;
  xl::Worksheet* sheet = nullptr;
  std::vector<xl::InputBoxRequest> prompts;
};

}  // namespace qortest

// The rule dialogs on a machine with the seed system database: keys with their item rows, template
// list rows and template files, the host's cell-reference input box answered by the scripted UI,
// and readers of the rule rows the dialogs write onto the rule sheet of the active workbook.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "addin/frame/addin_state.h"
#include "platform/forms/form.h"
#include "platform/xl/model/workbook.h"
#include "tests/addin/records/template_test_fixture.h"

namespace qortest {

class RuleDialogTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    // Key K (group 质检): three items, the first multi-row. Keys G1 and G2 are entered by group 车间.
    // Key N has no template row, key M a template row whose file is missing.
    ItemRows({"10001, '质检', 'K', 'a', '', '', '', '', '', '', '', 'A', '', -1, 0, '文本'",
              "10002, '质检', 'K', 'b', '', '', '', '', '', '', '', 'B', '', 0, 0, '数字'",
              "10003, '质检', 'K', 'c', '', '', '', '', '', '', '', 'C', '', 0, 0, '数字'",
              "20001, '车间', 'G1', 'x', '', '', '', '', '', '', '', 'X', '', 0, -1, '文本'",
              "30001, '车间', 'G2', 'y', '', '', '', '', '', '', '', 'Y', '', 0, -1, '文本'",
              "40001, '其他', 'N', 'n', '', '', '', '', '', '', '', 'N1', '', 0, 0, '文本'",
              "50001, '其他', 'M', 'm', '', '', '', '', '', '', '', 'M1', '', 0, 0, '文本'"});
    // The host's input box of type 8 is answered by the scripted UI; "cancel" cancels it.
    app.SetInputBoxHook([this](const xl::InputBoxRequest& r) -> std::optional<std::string> {
      asked.push_back(r);
      std::optional<std::string> answer = driver.InputBox({r.prompt, r.title, r.defaultText});
      if (answer && *answer == "cancel") return std::nullopt;
      return answer;
    });
    qor::State().RecordOperation = "保存";
    qor::State().NetworkModeOn = false;
  }

  // The input boxes asked, in order.
  std::vector<xl::InputBoxRequest> asked;

  // A template file with one sheet in a folder of the data folder.
  void TemplateFile(const std::string& folder, const std::string& name) {
    xl::Workbook& book = app.Workbooks().Add();
    book.WorksheetAt(1).Range("A1").SetValue("模板");
    std::filesystem::create_directories(machine.Program() / folder);
    book.SaveAs(machine.Program() / folder / name, name.ends_with(".xltx") ? xl::xlOpenXMLTemplate : 0);
    book.Close();
    app.Workbooks().Item(1).Activate();
  }

  // Does actions on the open dialog, one at a time as a person would.
  void Act(const std::string& form, const std::vector<std::string>& actions) {
    for (const std::string& action : actions) {
      std::string error;
      EXPECT_TRUE(driver.QueueFormActions(form, action, &error)) << action << ": " << error;
    }
  }

  // The rows of the rule sheet of the active workbook below its header, fields joined by "|".
  std::vector<std::string> RuleRows(const std::string& sheetName) {
    std::vector<std::string> rows;
    xl::Sheet* found = app.ActiveWorkbook()->FindSheet(sheetName);
    auto* sheet = dynamic_cast<xl::Worksheet*>(found);
    if (sheet == nullptr) return rows;
    for (long r = 2; !Cell(*sheet, "B" + std::to_string(r)).empty(); ++r) {
      std::string row;
      for (const char* column : {"A", "B", "C", "D", "E", "F", "G"})
        row += (row.empty() ? "" : "|") + Cell(*sheet, column + std::to_string(r));
      rows.push_back(row);
    }
    return rows;
  }
};

}  // namespace qortest

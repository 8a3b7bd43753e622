// Frm_data_input_set "录入规则设置": maps the items of a key to the cells of its input template and
// writes each mapping as a rule row onto the sheet 录入规则设置 of the active workbook.
#pragma once

#include "addin/records/templates/rule_setup_dialog.h"

namespace qor {

class Frm_data_input_set : public RuleSetupDialog {
 public:
  Frm_data_input_set();

  forms::CommandButton Command1{this, "Command1"};  // 关闭

 protected:
  void Combo2_KeyPress(int& keyAscii);
  void Command1_Click();

  bool NeedsSettingsFileToLoad() const override { return true; }
  void TellNoItemColumns() override;
  void TellTemplateFileMissing() override;
  void TellNoTemplateChosen() override;
  void RuleSheetOpened(const std::string& key, const std::string& group, bool byGroup) override;
};

// The ribbon command "第3步:录入规则设置": opens table 录入规则设置 on a sheet of the active workbook and
// shows the dialog modeless (again with its lists as they were when it is open already).
void OpenInputRuleSetup();

}  // namespace qor

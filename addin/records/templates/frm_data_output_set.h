// Frm_data_output_set "输出规则设置": maps the items of a key to the cells of its output template and
// writes each mapping as a rule row onto the sheet 输出规则设置 of the active workbook. A Word
// template keeps its placeholders in the document itself, so the dialog takes no cells for it.
#pragma once

#include "addin/records/templates/rule_setup_dialog.h"

namespace qor {

class Frm_data_output_set : public RuleSetupDialog {
 public:
  Frm_data_output_set();

  forms::CommandButton Command0{this, "Command0"};  // 关闭
  // The worksheet box below the visible client area; Combo5 is never filled.
  forms::CheckBox Check2{this, "Check2"};
  forms::ComboBox Combo5{this, "Combo5"};

 protected:
  void Form_Unload(int& cancel) override;
  void Command0_Click();
  void Check2_Click();

  bool NeedsSettingsFileToLoad() const override { return false; }
  void TellNoItemColumns() override;
  void TellTemplateFileMissing() override;
  void TellNoTemplateChosen() override;
  void TemplateChosen(const std::string& templateFile) override;
  void RuleSheetOpened(const std::string& key, const std::string& group, bool byGroup) override;
  bool RefuseAdding() override;

 private:
  // The worksheet box ticked: the sheets of the active workbook and the used columns of the active
  // sheet stand in the lists. Unticked: the titles and the items of every key.
  void ListSheetsAndColumns();
  void ListAllItems();
};

// The ribbon command "第3步:输出规则设置": opens table 输出规则设置 on a sheet of the active workbook,
// protects it with only column B open, and shows the dialog modeless.
void OpenOutputRuleSetup();

// The kind of an output template by its extension.
enum class OutputTemplateType { Word, Excel, Other };
OutputTemplateType OutputTemplateTypeOf(const std::string& templateFile);

}  // namespace qor

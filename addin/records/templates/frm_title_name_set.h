// Frm_Title_name_set "【项目明细规则】表结构设置": creates table 项目明细规则 once with the columns
// ticked, and afterwards only edits the captions of its key, alias and custom columns.
//
// Its mode is fixed when it loads: create mode while 项目明细规则 has no columns, caption mode once
// the table exists (every box disabled, the custom boxes ticked for the custom columns there are).
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace qor {

class Frm_Title_name_set : public forms::Form {
 public:
  Frm_Title_name_set();

  // One row per column of the table: the column name and its box.
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 18};
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 18};
  // Captions of 主键 (0), 别名 (1) and 自定义1-3 (2-4), each in its grey frame.
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 4};
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", 0, 4};
  forms::Label Label2{this, "Label2"};
  forms::Label Label3{this, "Label3"};
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", 0, 1};

 protected:
  void Form_Load() override;
  void Check1_Click(int index);
  void Command1_Click(int index);

 private:
  // The settings file of the data folder that keeps the captions.
  std::string CaptionsFile() const;
  // Writes 主键 and 别名, and the caption of each ticked custom column; false, after saying so,
  // when the settings file did not take them.
  bool WriteCaptions(const std::string& settingsFile);
  // Creates the table from the ticked boxes; false when it could not be made.
  bool CreateItemDetailTable(const std::string& systemDatabase);
};

// The ribbon command "第1步:表结构设置": tells the user when the structure is set already, then shows
// the dialog modally. Nothing happens without a system database.
void ShowTableStructureSetup();

}  // namespace qor

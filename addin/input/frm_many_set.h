// Frm_many_set "多列录入": appends multi-column rules to the sheet 多列录入规则设置: a one-column area,
// a field of a key of the record system or of a base-data table, and the table the multi-column
// pop-up offers rows from. Modeless and topmost; it keeps its place in [InputmanySet].
#pragma once

#include "platform/forms/form.h"
#include "platform/xl/model/range.h"

namespace qor {

class Frm_many_set : public forms::Form {
 public:
  Frm_many_set();

  forms::ControlArray<forms::Label> Label1{this, "Label1", {0, 2}};
  forms::ComboBox Combo1{this, "Combo1"};  // groups
  forms::ComboBox Combo2{this, "Combo2"};  // keys of the group
  forms::ListBox List1{this, "List1"};     // fields of the key
  forms::CheckBox Check1{this, "Check1"};  // 不启用
  forms::CommandButton Command1{this, "Command1"};  // 录入
  forms::CommandButton Command2{this, "Command2"};  // 关闭
  forms::Label Label4{this, "Label4"};     // "分组" when the key's records are stored per group

 protected:
  void Form_Load() override;
  void Combo1_Click();
  void Combo2_Click();
  void Command1_Click();
  void Command2_Click();

 private:
  // The one-column area the user picks (cut to its first column); Nothing when none.
  xl::Range PickArea();
  void AppendRule(const xl::Range& area);
};

// The dialog, modeless.
void ShowMultiInputSetup();

}  // namespace qor

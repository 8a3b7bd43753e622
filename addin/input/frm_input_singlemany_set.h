// frm_input_singlemany_set "录入辅助": fills the pinyin initials of the texts of a data area into a
// fill area of the same shape (from the fill area's first cell). Stores nothing.
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace qor {

class frm_input_singlemany_set : public forms::Form {
 public:
  frm_input_singlemany_set();

  forms::ControlArray<forms::Label> Label1{this, "Label1", {0, 1}};
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", {0, 1}};  // data area, fill area
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", {0, 1}};
  forms::CommandButton Command1{this, "Command1"};  // 填充
  forms::CommandButton Command2{this, "Command2"};  // 关闭

  // The initials of a text (PinyinInitials); empty when nothing is left once blanks are removed.
  std::string PY(const std::string& text) const;

 protected:
  void Form_Load() override;
  void Text1_Click(int index);
  void Command1_Click();
  void Command2_Click();

 private:
  void Fill();
};

// The dialog, modal.
void ShowInputAssist();

}  // namespace qor

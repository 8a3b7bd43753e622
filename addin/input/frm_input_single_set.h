// Frm_input_single_set "单列录入": appends single-column rules (an area and a list name) to the sheet
// 单列录入规则设置 and keeps how the single-column pop-up puts items into a cell ([InputsingleSet]
// inputset: mode, direction, append, "/" and the separator) with the dialog's place.
#pragma once

#include "addin/input/dialog_place.h"
#include "platform/forms/form.h"

namespace qor {

class Frm_input_single_set : public forms::Form {
 public:
  Frm_input_single_set();

  forms::Label Label5{this, "Label5"};
  forms::TextBox Text2{this, "Text2"};  // the area to fill
  forms::Label Label3{this, "Label3"};
  forms::ListBox List1{this, "List1"};  // list names
  forms::Label Label1{this, "Label1"};
  forms::ComboBox Combo1{this, "Combo1"};  // 单项, 多项
  forms::Label Label2{this, "Label2"};
  forms::ComboBox Combo2{this, "Combo2"};  // 水平, 垂直
  forms::Label Label4{this, "Label4"};
  forms::TextBox Text1{this, "Text1"};    // separator
  forms::CheckBox Check1{this, "Check1"};  // 单元格追加
  forms::CommandButton Command1{this, "Command1"};  // 录入
  forms::CommandButton Command2{this, "Command2"};  // 关闭
  forms::Shape Shape1{this, "Shape1"};
  forms::Shape Shape2{this, "Shape2"};

  // Fills List1 with the list names of 单列录入基础数据; unchanged when there are none.
  void singledadaiopen();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Combo1_Click();
  void Text2_Click();
  void Command1_Click();
  void Command2_Click();

 private:
  void AppendRule();
};

// The dialog, modal.
void ShowSingleInputSetup();

}  // namespace qor

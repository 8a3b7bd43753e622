// The dialog "批量打印设置": what of a workbook the batch print prints, how workbooks are opened,
// copy-by-copy printing, how pictures are printed, the workbook password and the PDF program. It
// keeps them in the settings file's section [printset], written only by "应用".
#pragma once

#include "platform/forms/form.h"

namespace qor {

class Frm_printset : public forms::Form {
 public:
  Frm_printset();

  forms::Label Label2{this, "Label2"};     // 表格打印
  forms::ComboBox Combo1{this, "Combo1"};  // what of a workbook is printed
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 7};
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 1};  // password, PDF program
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", 0, 1};  // the grey frames of the text boxes
  forms::Label Label1{this, "Label1"};     // PDF打印程序
  forms::CommandButton Command1{this, "Command1"};  // 应用
  forms::CommandButton Command2{this, "Command2"};  // 关闭

 protected:
  void Form_Load() override;

 private:
  void Command1_Click();
  void Command2_Click();
  void Text1_Click(int index);
};

}  // namespace qor

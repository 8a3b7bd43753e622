// The dialog "导出区域至文件": copies one range into a new workbook and saves it as an .xlsx file in
// a chosen folder, keeping or dropping column widths, formats and formulas.
#pragma once

#include "platform/forms/form.h"

namespace qor {

class Frm_celltofile : public forms::Form {
 public:
  Frm_celltofile();

  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 2};  // 导出区域, 文件类型, 保存路径
  forms::TextBox Text1{this, "Text1"};     // 导出区域
  forms::CheckBox Check1{this, "Check1"};  // 保留列宽
  forms::CheckBox Check2{this, "Check2"};  // 保留格式
  forms::CheckBox Check3{this, "Check3"};  // 保留公式
  forms::CheckBox Check4{this, "Check4"};  // 导出数据后打开文件
  forms::ComboBox Combo1{this, "Combo1"};  // 文件类型
  forms::TextBox Text2{this, "Text2"};     // 保存路径
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", 0, 1};

 protected:
  void Form_Load() override;

 private:
  void Text1_Click();
  void Text2_Click();
  void Check_Click();
  void Command1_Click(int index);
  void Export();
};

}  // namespace qor

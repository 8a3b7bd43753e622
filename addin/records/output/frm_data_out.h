// Frm_data_out "输出设置": shown before every output run. It shows the data source and the template of
// the active record sheet and lets the user choose the classification column, the number of title
// rows, the output folder, and whether the reports are merged, exported as PDF or printed. OK writes
// the six output keys of [DataInputSet]; the close box writes nothing.
#pragma once

#include "platform/forms/form.h"

namespace qor {

class Frm_data_out : public forms::Form {
 public:
  Frm_data_out();

  forms::Frame Frame1{this, "Frame1"};  // the borderless panel of the first six rows
  forms::Label Label1{this, "Label1"};  // 数据源
  forms::Label Label2{this, "Label2"};  // 模板
  forms::Label Label3{this, "Label3"};  // 最终样式
  forms::Label Label4{this, "Label4"};  // 分类字段
  forms::Label Label5{this, "Label5"};  // 标题行数
  forms::Label Label6{this, "Label6"};  // 保存路径
  forms::ComboBox Combo1{this, "Combo1"};
  forms::ComboBox Combo2{this, "Combo2"};
  forms::ComboBox Combo3{this, "Combo3"};
  forms::ComboBox Combo7{this, "Combo7"};
  forms::ComboBox Combo6{this, "Combo6"};
  forms::Shape Shape1{this, "Shape1"};  // the filled rectangle under the path field
  forms::TextBox Text1{this, "Text1"};
  forms::CheckBox Check1{this, "Check1"};  // 合并输出
  forms::CheckBox Check2{this, "Check2"};  // PDF
  forms::CheckBox Check3{this, "Check3"};  // 直接打印
  forms::CommandButton Command1{this, "Command1"};

 protected:
  void Form_Load() override;

 private:
  void Check2_Click();
  void Check3_Click();
  void Text1_Click();
  void Command1_Click();
  void ShowTemplate();
};

// Loads a fresh dialog and shows it modally; returns once it has been unloaded, however it closed.
void ShowOutputSettingsDialog();

}  // namespace qor

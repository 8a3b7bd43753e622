// Frm_input_set "实时录入设置": the live-input mode (single-column list, multi-column list or smart
// rules), the data source and input ranges of the first two, the rule tables smart mode matches,
// the list options and the font and colours of the pop-up lists. 保存 stores the [MainField] keys and
// rewrites the 实时录入 rows of the mode in one transaction; 动态列表录入 writes [movelist]
// movelistcheck at once.
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace qor {

class Frm_input_set : public forms::Form {
 public:
  Frm_input_set();

  forms::ControlArray<forms::CheckBox> Check2{this, "Check2", 0, 2};  // 实时单列录入, 实时多列录入, 智能规则录入
  forms::CheckBox Check5{this, "Check5"};                              // 动态列表录入
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 1};  // 单列规则匹配, 多列规则匹配
  forms::CheckBox Check3{this, "Check3"};                              // 显示前50行记录
  forms::CheckBox Check4{this, "Check4"};                              // 输入后移动方向
  forms::ComboBox Combo1{this, "Combo1"};                              // the direction
  forms::Label Label2{this, "Label2"};
  forms::ListBox List1{this, "List1"};  // data sources, one ticked
  // The separator lines, drawn under the captions that stand on them.
  forms::ControlArray<forms::Shape> Line1{this, "Line1", 0, 1};
  forms::ControlArray<forms::Label> Label4{this, "Label4", {1}};
  forms::ListBox List2{this, "List2"};  // input ranges, or the rules in smart mode
  forms::ControlArray<forms::CommandButton> Command5{this, "Command5", 0, 1};  // 增加, 删除
  forms::Label Label3{this, "Label3"};
  forms::TextBox Text1{this, "Text1"};  // the preview of the lists' look
  forms::Shape Shape1{this, "Shape1"};
  forms::CommandButton Command3{this, "Command3"};  // 文字
  forms::CommandButton Command1{this, "Command1"};  // 保存
  forms::CommandButton Command2{this, "Command2"};  // 关闭
  forms::Label Label1{this, "Label1"};              // the mode box being clicked

  // The lists of each mode.
  void singledadaopen();
  void Tabledadaopen();
  void single_rules();
  void Table_rules();

  // The font weight the preview carries (400 normal, 700 bold).
  int PreviewWeight() const { return previewWeight_; }

 protected:
  void Form_Load() override;
  void Check2_Click(int index);
  void Check1_Click(int index);
  void Check5_Click();
  void List1_Click();
  void Command5_Click(int index);
  void Command3_Click();
  void Text1_Click();
  void Command1_Click();
  void Command2_Click();

 private:
  std::string FlagText() const;
  // Ticks the data source saved under the key, when List1 has it.
  void TickSaved(const std::string& key);
  void AddRange();
  // Rewrites the 实时录入 rows of the mode from List2; false when the table cannot take them (the
  // database's own refusals raise).
  bool SaveRanges(const std::string& database, const std::string& type, bool insert);
  int previewWeight_ = 400;
  bool tickingSource_ = false;
};

// Button461 and the pop-ups' help: the dialog, modal.
void ShowInputSettings();

}  // namespace qor

// The dialog "填充自定义列表": writes the items of one of the host's custom lists into a range, down
// the columns first or along the rows first, repeating the list as often as the range needs.
#pragma once

#include "platform/forms/form.h"
#include "platform/xl/model/range.h"

namespace qor {

class Frm_input_CustomList : public forms::Form {
 public:
  Frm_input_CustomList();

  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 0};
  forms::ComboBox Combo1{this, "Combo1"};  // fill order
  forms::ListBox List2{this, "List2"};     // one line per custom list
  forms::CommandButton Command1{this, "Command1"};  // 编辑列表
  forms::CommandButton Command2{this, "Command2"};  // 填充区域
  forms::CommandButton Command3{this, "Command3"};  // 关闭

 protected:
  void Form_Load() override;

 private:
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  // Writes the items into the picked range of one area.
  void Fill(const xl::Range& picked, const std::vector<std::string>& items, bool columnFirst);
};

}  // namespace qor

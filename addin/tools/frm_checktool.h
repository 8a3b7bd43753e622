// The floating dialog "单/复选框工具": lays a check box or option button over every cell of the
// selection (numbered, captioned, linked as chosen), deletes them again, and ticks or unticks the
// check boxes of the selection or of the whole sheet.
#pragma once

#include <string>

#include "platform/forms/form.h"
#include "platform/xl/model/form_controls.h"
#include "platform/xl/model/range.h"

namespace qor {

class Frm_CheckTool : public forms::Form {
 public:
  Frm_CheckTool();

  forms::Frame Frame1{this, "Frame1"};
  forms::Frame Frame2{this, "Frame2"};
  forms::ControlArray<forms::OptionButton> Option1{this, "Option1", 0, 1};  // 添加, 删除
  forms::ControlArray<forms::OptionButton> Option2{this, "Option2", 0, 1};  // 单选框, 复选框
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 2};        // 打印对象, 关联单元格, 已选择
  forms::TextBox Text1{this, "Text1"};
  forms::CommandButton Command1{this, "Command1"};  // 确定
  forms::CommandButton Command3{this, "Command3"};  // 关闭

  // Adds option buttons over the selection's cells.
  void Option_fill();
  // Deletes the option buttons lying in the selection.
  void Option_del();

 protected:
  void Form_Load() override;

 private:
  void Command1_Click();
  void Command3_Click();
  void Check1_Click(int index);
  void Option2_Click(int index);
  void AddBoxes(xl::FormControl::Kind kind);
  void DeleteBoxes(xl::FormControl::Kind kind);
  bool Ticked(int index) const;
};

}  // namespace qor

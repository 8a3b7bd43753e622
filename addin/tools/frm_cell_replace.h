// The dialog "重复值": clears or colours the repeated values of a range, compared on key columns row by
// row or cell by cell, keeping the first or the last occurrence or none.
#pragma once

#include <string>

#include "platform/forms/form.h"
#include "platform/xl/model/range.h"

namespace qor {

class Frm_cell_replace : public forms::Form {
 public:
  Frm_cell_replace();

  forms::Label Label2{this, "Label2"};  // 区域
  forms::TextBox Text2{this, "Text2"};  // range box
  forms::CheckBox Check2{this, "Check2"};  // 数据包含标题
  forms::ListBox List1{this, "List1"};      // key columns, ticked
  forms::Frame Frame1{this, "Frame1"};  // 选项
  forms::ControlArray<forms::CheckBox> Check5{this, "Check5", 0, 2};  // the mode, in Frame1
  forms::CheckBox Check4{this, "Check4"};  // 选中结果着色
  forms::ControlArray<forms::CheckBox> Check3{this, "Check3", 0, 1};  // fill, font colour
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 1};     // colour boxes
  forms::CheckBox Check1{this, "Check1"};  // 按单元格
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", 0, 1};
  forms::Label Label1{this, "Label1"};
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", 0, 1};
  forms::Shape Shape2{this, "Shape2"};

 protected:
  void Form_Load() override;

 private:
  void Check1_Click();
  void Check3_Click(int index);
  void Check4_Click();
  void Check5_Click(int index);
  void Text1_Click(int index);
  void Text2_Click();
  void Command1_Click(int index);
  void LayOut();
  void SaveOptions();
  void ListColumns(const xl::Range& range);
  // The run over the box's range, on its own sheet.
  void Run(const xl::Range& range);
};

}  // namespace qor

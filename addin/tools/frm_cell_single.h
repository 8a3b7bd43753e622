// The dialog "唯一值": marks the values of a range that occur once, or every distinct value at its
// first occurrence, and lists them from the first cell of an output range.
#pragma once

#include "addin/tools/cell_mark_dialog.h"

namespace qor {

class Frm_cell_single : public tools::CellMarkDialog {
 public:
  Frm_cell_single();

  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 1};  // 唯一值, 包含第一个重复值
  forms::ControlArray<forms::CheckBox> Check4{this, "Check4", 0, 0};  // 区分大小写

 protected:
  void Form_Load() override;
  std::string OptionFlags() const override;
  void Run() override;
  void ClearMarks() override;

 private:
  void Check1_Click(int index);
};

}  // namespace qor

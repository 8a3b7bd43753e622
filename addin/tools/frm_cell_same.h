// The dialog "选择相同/不同单元格": colours the rows or cells of area A whose values are found, or
// not found, in area B.
#pragma once

#include "addin/tools/cell_mark_dialog.h"

namespace qor {

class Frm_cell_same : public tools::CellMarkDialog {
 public:
  Frm_cell_same();

  forms::CheckBox Check1{this, "Check1"};  // 数据区包含标题
  forms::Label Label2{this, "Label2"};
  forms::ComboBox Combo1{this, "Combo1"};  // 按行, 按单元格
  forms::Label Label3{this, "Label3"};
  forms::ComboBox Combo2{this, "Combo2"};  // 相同值, 不同值
  forms::ControlArray<forms::CheckBox> Check4{this, "Check4", 0, 1};  // reserved, 区分大小写
  forms::PictureBox Picture1{this, "Picture1"};  // the illustration

 protected:
  void Form_Load() override;
  std::string OptionFlags() const override;
  void Run() override;
  void ClearMarks() override;

 private:
  void Combo_Click();
  void ShowIllustration();
  bool WithTitle() const;
};

}  // namespace qor

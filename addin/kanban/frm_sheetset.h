// Frm_sheetset "显示设置": switches twelve view settings of the host and its comment display mode;
// each change is applied at once and stored as [sheetset] checkvalue. The box "启用看板，设置应用到
// 所有表" stores [sheetset] allsheetset.
#pragma once

#include "platform/forms/form.h"

namespace qor {

class Frm_sheetset : public forms::Form {
 public:
  Frm_sheetset();

  forms::ControlArray<forms::Label> Label1{this, "Label1", {0, 1}};
  forms::ControlArray<forms::Frame> Frame1{this, "Frame1", {0, 1}};  // the two framed areas
  forms::PictureBox Picture1{this, "Picture1"};                      // the panel of "其它设置"
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
  forms::Label Label2{this, "Label2"};
  forms::ComboBox Combo1{this, "Combo1"};
  forms::CheckBox Check2{this, "Check2"};
  forms::CommandButton Command1{this, "Command1"};

 protected:
  void Form_Load() override;
  void Check1_Click(int index);
  void Combo1_Click();
  void Check2_Click();
  void Command1_Click();

 private:
  // The comment digit: the chosen entry of Combo1, else the host's present mode.
  std::string CommentDigit();
};

}  // namespace qor

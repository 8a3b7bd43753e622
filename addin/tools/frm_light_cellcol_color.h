// The dialog "隔行/列换色": colours every (n+1)-th row or column of a range, through one conditional
// format of the range or by filling the bands directly, or strips the range of its conditional
// formats and fills.
#pragma once

#include "platform/forms/form.h"
#include "platform/xl/model/range.h"

namespace qor {

// How 确定 bands the range.
enum class BandingMode { ConditionalFormat = 0, DirectFill = 1, ClearBackground = 2 };

class Frm_light_cellcol_color : public forms::Form {
 public:
  Frm_light_cellcol_color();

  forms::Label Label6{this, "Label6"};
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 2};  // 类型, 隔行颜色, 选项
  forms::TextBox Text1{this, "Text1"};  // range box
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 1};  // 行, 列
  forms::Label Label4{this, "Label4"};
  forms::TextBox Text3{this, "Text3"};      // the interval n
  forms::ScrollBar VScroll1{this, "VScroll1"};
  forms::TextBox Text2{this, "Text2"};      // colour box
  forms::ControlArray<forms::CheckBox> Check2{this, "Check2", 0, 2};  // the mode
  forms::ControlArray<forms::CommandButton> Command3{this, "Command3", 0, 1};

 protected:
  void Form_Load() override;

 private:
  void Check1_Click(int index);
  void Check2_Click(int index);
  void VScroll1_Change();
  void Text3_KeyPress(int& keyAscii);
  void Text1_Click();
  void Text2_Click();
  void Command3_Click(int index);
  void SaveSettings();
  BandingMode Mode() const;
  // Refuses an empty or several-area data area with a timed box; true when it may be banded.
  bool AreaUsable();
  void Apply(const xl::Range& range, BandingMode mode);
};

}  // namespace qor

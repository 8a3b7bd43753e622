// The dialog "高亮显示关键字": marks every match of a keyword pattern inside the texts of chosen cells
// by changing the font of just those characters (colour, style, underline, size).
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace qor {

class Frm_light_high : public forms::Form {
 public:
  Frm_light_high();

  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 3};       // 关键字, 字体颜色, 字体样式, 字体大小
  forms::ComboBox Combo1{this, "Combo1"};                                // 关键字: the pattern
  forms::ControlArray<forms::CheckBox> Check2{this, "Check2", 0, 4};     // 字体颜色, one of five
  forms::ControlArray<forms::CheckBox> Check1{this, "Check1", 0, 2};     // 加粗, 倾斜, 下划
  forms::ComboBox Combo2{this, "Combo2"};                                // 字体大小
  forms::CommandButton Command1{this, "Command1"};                       // 标记
  forms::Label Label6{this, "Label6"};                                   // the result line

 protected:
  void Form_Load() override;

 private:
  void Check2_Click(int index);
  void Combo2_KeyPress(int& keyAscii);
  void Command1_Click();
  // Marks the matches in the picked cells; the count of cells with a match, -1 when nothing of the
  // picked range is used, kRefused when its sheet is protected (said). Raises on any failure.
  long Mark();
  static constexpr long kRefused = -2;

  int colourIndex_ = 0;  // the ticked box of Check2
};

}  // namespace qor

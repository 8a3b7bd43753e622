// Frm_input_single "单列录入": the single-column pop-up beside the selected cell. It lists the items
// of the list SingleListFieldName, narrowed by the search text (matched literally against 数据 and
// 辅助), and writes the chosen item into the active cell: single-select writes one item and closes,
// multi-select (a tick per item) combines the ticked items in the cell and stays open.
#pragma once

#include "platform/forms/form.h"

namespace qor {

class Frm_input_single : public forms::Form {
 public:
  Frm_input_single();

  forms::TextBox Text1{this, "Text1"};  // the search text
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", {3}};
  forms::Image Image1{this, "Image1"};    // help, then the settings
  forms::ListBox List1{this, "List1"};    // single-select
  forms::ListBox List2{this, "List2"};    // a tick per item
  forms::PictureBox Picture1{this, "Picture1"};
  forms::Label Label3{this, "Label3"};  // 前往设置
  forms::Label Label4{this, "Label4"};  // 退出
  forms::Label Label5{this, "Label5"};  // the list mode character of inputset
  forms::Label Label1{this, "Label1"};  // key guard: "1" during the first 200 ms
  forms::Label Label2{this, "Label2"};  // one list line in the lists' font
  forms::Timer Timer1{this, "Timer1"};

  // Refills both lists for SingleListFieldName and the search text, and sizes the window.
  void list_add_data();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Text1_Change();
  void Text1_KeyPress(int& keyAscii);
  void Text1_KeyUp(int& keyCode, int shift);
  void List1_KeyUp(int& keyCode, int shift);
  void List1_KeyPress(int& keyAscii);
  void List2_KeyPress(int& keyAscii);
  void List1_DblClick();
  void List2_Click();
  void Image1_Click();
  void Label3_Click();
  void Label4_Click();
  void Timer1_Timer();

 private:
  bool MultiSelectFace() const;
  void SizeLists();
  bool writing_ = false;
};

// The cell that a move after an input selects from the active cell: direction 0 down, 1 right,
// 2 up, 3 left, by rows (up and down) or one column; nothing for another direction. With the move
// switched off the active cell itself is selected again.
void MoveAfterInput(bool moveOn, int direction, long rows);

}  // namespace qor

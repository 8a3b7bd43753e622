// The dialog "打印指定页": odd, even, all or the current page, or typed page ranges of the active
// sheet, forward or reversed, in a number of copies, also as an overlay print from a copy without
// the cells of a marking colour (and without borders); and the host's print preview. Its options
// live in the settings file's section [printboth], written at every change.
#pragma once

#include "platform/forms/form.h"

namespace xl {
class Application;
class Worksheet;
}  // namespace xl

namespace qor {

class Frm_print_both : public forms::Form {
 public:
  Frm_print_both();

  forms::ControlArray<forms::CheckBox> Check2{this, "Check2", 0, 4};  // page choices
  forms::CheckBox Check1{this, "Check1"};                           // 逆序打印
  forms::ControlArray<forms::CheckBox> Check3{this, "Check3", 0, 1};  // overlay, borders
  forms::TextBox Text1{this, "Text1"};                              // page ranges
  forms::TextBox Text2{this, "Text2"};                              // copies
  forms::TextBox Text3{this, "Text3"};                              // marking colour
  forms::ScrollBar VScroll1{this, "VScroll1"};
  forms::Label Label2{this, "Label2"};  // the chosen page index, hidden
  forms::Label Label3{this, "Label3"};
  forms::Label Label4{this, "Label4"};
  forms::ControlArray<forms::Label> Label1{this, "Label1", {3}};
  forms::CommandButton Command2{this, "Command2"};  // 单元格背景色
  forms::ControlArray<forms::CommandButton> Command1{this, "Command1", 0, 2};  // 打印, 退出, 预览
  forms::Shape Shape1{this, "Shape1"};
  forms::Shape Shape2{this, "Shape2"};
  forms::Shape Shape3{this, "Shape3"};

 protected:
  void Form_Load() override;

 private:
  void Check2_Click(int index);
  void Check3_Click(int index);
  void Text3_Click();
  void Command2_Click();
  void Text1_KeyPress(int& keyAscii);
  void Text1_Change();
  void Text1_LostFocus();
  void Text2_KeyPress(int& keyAscii);
  void Text2_Change();
  void VScroll1_Change();
  void Command1_Click(int index);
  void PrintChosenPages();
  // 当前页面: the page of the selection's first cell, once per copy, after the host had its moment
  // to lay out the page breaks of the shown sheet.
  void PrintCurrentPage(xl::Application& app, xl::Worksheet& shown, long copies);
  void Print_Preview();
  void OverlayClicked();
  int choice_ = 2;
};

}  // namespace qor

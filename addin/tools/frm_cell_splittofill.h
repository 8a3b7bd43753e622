// The dialog "分割单元格填充": the texts of one column of cells are cut into pieces (at blanks, line
// feeds, semicolons or a given separator, into text and digits, or by width), and the pieces of
// each text go across one row or down one column from a picked target cell. The layout, the kind
// and its text are kept in [cellsplit] once a run has its target.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace qor {

class Frm_cell_splittofill : public forms::Form {
 public:
  Frm_cell_splittofill();

  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 2};
  forms::TextBox Text1{this, "Text1"};    // the source range
  forms::Shape Shape1{this, "Shape1"};
  forms::ComboBox Combo1{this, "Combo1"};  // 分割至多列, 分割至多行
  forms::ComboBox Combo2{this, "Combo2"};  // the separator kind
  forms::TextBox Text2{this, "Text2"};    // separator text or width
  forms::Shape Shape2{this, "Shape2"};
  forms::CommandButton Command1{this, "Command1"};  // 确定
  forms::CommandButton Command2{this, "Command2"};  // 关闭

 protected:
  void Form_Load() override;

 private:
  void Combo2_Click();
  void Text2_KeyPress(int& keyAscii);
  void Text1_Click();
  void Command1_Click();
  void Command2_Click();
  // Hides the dialog for a timed notice of the run's checks and shows it again.
  void Refuse(const std::string& text, int icon);
  // The source texts, top to bottom; false (after its notice) when the source is refused.
  bool ReadSource(std::vector<std::string>& texts);
};

}  // namespace qor

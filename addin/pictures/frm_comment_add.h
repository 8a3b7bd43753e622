// The dialog "批量添加批注": cells whose values name picture files of a folder get a comment filled
// with that picture.
#pragma once

#include "addin/pictures/picture_placement.h"
#include "platform/forms/form.h"

namespace qor {

class Frm_Comment_ADD : public forms::Form {
 public:
  Frm_Comment_ADD();

  forms::Label Label1{this, "Label1"};
  forms::TextBox Text1{this, "Text1"};  // the areas
  forms::Label Label2{this, "Label2"};
  forms::TextBox Text2{this, "Text2"};  // the picture folder
  forms::Label Label3{this, "Label3"};
  forms::ComboBox Combo1{this, "Combo1"};  // height
  forms::Label Label4{this, "Label4"};
  forms::ComboBox Combo2{this, "Combo2"};  // width
  forms::CommandButton Command3{this, "Command3"};  // 添加
  forms::CommandButton Command4{this, "Command4"};  // 关闭
  forms::Label Label5{this, "Label5"};

 protected:
  void Form_Load() override;

 private:
  void Text1_Click();
  void Text2_Click();
  void Combo_KeyPress(int& keyAscii);
  void Command3_Click();
  void Command4_Click();
  void AddPictureComments(pictures::NotPlaced& notPlaced);
};

}  // namespace qor

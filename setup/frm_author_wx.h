// Frm_Author_wx "联系作者": the contact page of the set-up centre; any click on it closes it and
// brings the general page back.
#pragma once

#include "platform/forms/form.h"

namespace qor::setup {

class Frm_Author_wx : public forms::Form {
 public:
  Frm_Author_wx();

  forms::ControlArray<forms::Image> Image1{this, "Image1", 0, 2};
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 0, 2};
  forms::Label Label1{this, "Label1"};

 protected:
  void Form_Click() override;
  void Image1_Click(int index);
  void Label1_Click();

 private:
  void BackToGeneralPage();
};

}  // namespace qor::setup

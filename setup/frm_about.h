// Frm_about "关于": the about page of the set-up centre; it stays loaded, its close button and the
// contact links lead on to other pages.
#pragma once

#include "platform/forms/form.h"

namespace qor::setup {

class Frm_about : public forms::Form {
 public:
  Frm_about();

  forms::Image Image1{this, "Image1"};
  forms::Label lblProduct{this, "lblProduct"};
  forms::Label lblTitle{this, "lblTitle"};
  forms::Label lblVersion{this, "lblVersion"};
  forms::Shape Line1{this, "Line1"};
  forms::Label Label8{this, "Label8"};
  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 2};
  forms::Label Label2{this, "Label2"};
  forms::Label Label3{this, "Label3"};
  forms::Label Label4{this, "Label4"};
  forms::Label Label5{this, "Label5"};
  forms::Label Label9{this, "Label9"};
  forms::Shape Line2{this, "Line2"};
  forms::CommandButton Command1{this, "Command1"};

 protected:
  void Form_Load() override;
  void Command1_Click();
  void ContactLink_Click();
};

}  // namespace qor::setup

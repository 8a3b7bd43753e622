// frmAbout "关于": the product name, the running version and the maker's contact links.
#pragma once

#include "platform/forms/form.h"

namespace qor {

class frmAbout : public forms::Form {
 public:
  frmAbout();

  forms::Image Image1{this, "Image1"};
  forms::Label lblProduct{this, "lblProduct"};
  forms::Label lblTitle{this, "lblTitle"};
  forms::Label lblVersion{this, "lblVersion"};
  forms::Shape Line1{this, "Line1"};
  forms::Label Label8{this, "Label8"};
  forms::ControlArray<forms::Label> Label1{this, "Label1", {0, 1, 2}};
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
  void Label2_Click();
  void Label5_Click();
  void Label9_Click();

 private:
  // Closes this window and shows the contact window in its place.
  void ShowContactInstead();
};

}  // namespace qor

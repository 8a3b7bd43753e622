// Frm_Author "联系作者": a short product text, the technical-support text and the maker's contact
// text beside three pictures. Any click in it closes it.
#pragma once

#include "platform/forms/form.h"

namespace qor {

class Frm_Author : public forms::Form {
 public:
  Frm_Author();

  forms::ControlArray<forms::Image> Image1{this, "Image1", {0, 1, 2}};
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", {0, 1, 2}};

 protected:
  void Form_Click() override;
  void Image1_Click(int index);
};

// The texts of the contact window, each line ended by CR LF: the product text, the
// technical-support text and the maker's contact text.
std::string AuthorProductText();
std::string AuthorSupportText();
std::string AuthorContactText();

}  // namespace qor

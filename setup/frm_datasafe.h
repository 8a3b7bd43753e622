// Frm_DataSafe "修改密码": sets the start-up password (its digest) and the safety mailbox
// (enciphered), both in one write; the old password is asked for while one is set.
#pragma once

#include <string>

#include "platform/forms/form.h"
#include "platform/vb/variant.h"

namespace qor::setup {

class Frm_DataSafe : public forms::Form {
 public:
  Frm_DataSafe();
  ~Frm_DataSafe() override;

  forms::ControlArray<forms::Label> Label1{this, "Label1", 2, 5};  // the boxes' captions
  forms::ControlArray<forms::TextBox> Text1{this, "Text1", 2, 5};
  forms::ControlArray<forms::Shape> Shape1{this, "Shape1", 2, 5};
  forms::CommandButton cmdQDXG{this, "cmdQDXG"};
  forms::CommandButton Cmd_close{this, "Cmd_close"};

 protected:
  void Form_Load() override;
  void Form_Activate() override;

  void cmdQDXG_Click();
  void Cmd_close_Click();
  void Text1_KeyPress(int index, int& keyAscii);

 private:
  bool PasswordSet() const;
  std::string storedDigest_;
  std::string storedMailbox_;
};

// True when one of fields 1 to 4 of the mail sender row holds an empty text.
bool MailSenderIncomplete(const vb::Variant& rows);

}  // namespace qor::setup

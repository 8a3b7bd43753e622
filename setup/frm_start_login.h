// frm_start_login "登录验证" of the set-up program: asks for the start-up password, three attempts,
// and resets it by a mailed six-digit code that becomes the password for 300 seconds. It ends the
// program on every refusal; closing without ending it is a passed login.
#pragma once

#include "platform/forms/form.h"

namespace qor::setup {

class frm_start_login : public forms::Form {
 public:
  frm_start_login();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::Label Label3{this, "Label3"};
  forms::TextBox txtPassword{this, "txtPassword"};
  forms::Shape Shape1{this, "Shape1"};
  forms::Label Label7{this, "Label7"};
  forms::Label Label1{this, "Label1"};
  forms::CommandButton PushButton_Login{this, "PushButton_Login"};
  forms::CommandButton PushButton_exit{this, "PushButton_exit"};
  forms::Timer Timer1{this, "Timer1"};
  forms::Label Label2{this, "Label2"};
  forms::Label Label4{this, "Label4"};

  // Mails a reset code to the address typed, when it is the safety mailbox.
  void get_MaiLpassword();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

  void txtPassword_Change();
  void txtPassword_KeyPress(int& keyAscii);
  void PushButton_Login_Click();
  void PushButton_exit_Click();
  void Label1_Click();
  void Timer1_Timer();

 private:
  bool CodePending() const;
  void SpoilDigest();
  int attempts_ = 0;
};

}  // namespace qor::setup

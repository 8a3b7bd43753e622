// frm_start_login "登录验证" of the set-up program: asks for the start-up password, three attempts,
// and resets it by a mailed six-digit code that becomes the password for 300 seconds. It ends the
// program on every refusal; closing without ending it is a passed login.
#pragma once

#include "common/login_window.h"

namespace qor::setup {

class frm_start_login : public LoginWindow {
 public:
  frm_start_login();
  ~frm_start_login() override;

  forms::PictureBox Picture1{this, "Picture1"};
  forms::Shape Shape1{this, "Shape1"};

  // Mails a reset code to the address typed, when it is the safety mailbox.
  void get_MaiLpassword();

 protected:
  void Form_Load() override;
  // A close request of the system is the user's "取消".
  void Form_QueryUnload(int& cancel, int unloadMode) override;
};

}  // namespace qor::setup

// frm_start_login "登录验证" of the set-up program: asks for the start-up password, three attempts,
// and resets it by a mailed six-digit code that becomes the password for 300 seconds. It ends the
// program on every refusal; closing without ending it is a passed login.
#pragma once

#include "common/login_window.h"

namespace qor::setup {

class frm_start_login : public LoginWindow {
 public:
  frm_start_login();

  forms::PictureBox Picture1{this, "Picture1"};
  forms::Shape Shape1{this, "Shape1"};

  // Mails a reset code to the address typed, when it is the safety mailbox.
  void get_MaiLpassword();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

  void RequestResetCode() override;
  bool SystemDatabaseFound() const override;
  vb::Variant ReadLoginRows() const override;
  void CheckPassword(const std::string& typed, const vb::Variant& rows) override;
  void PushButton_exit_Click() override;
  void StorePasswordDigest(const std::string& text) override;
  void CodeExpired() override;

 private:
  int attempts_ = 0;
};

}  // namespace qor::setup

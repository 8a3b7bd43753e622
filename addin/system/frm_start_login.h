// frm_start_login "登录验证": asks for the start-up password and offers a reset, in which a
// six-digit code is mailed to the safety mailbox and becomes the password for 300 seconds.
//
// The window has two modes, told by the caption of Label3: "密 码" (the password is checked against
// the stored digest) and "邮 箱" (the address typed gets a reset code). Its hidden labels keep the
// countdown (Label2, seconds left) and the pending code (Label4); Timer1 runs exactly while a code
// is pending. Passing sets LoginPassed; every other way out leaves it empty. What is typed in the
// field is masked in password mode and shown in mailbox mode.
#pragma once

#include <string>

#include "common/login_window.h"
#include "platform/vb/variant.h"

namespace qor {

class frm_start_login : public LoginWindow {
 public:
  frm_start_login();

  // Mails a reset code to the address typed in the field, when it is the safety mailbox.
  void get_MaiLpassword_start();

 protected:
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
  void PassLogin();
};

// The numeric value of the login switch of the settings rows (row 2 field 1, deciphered; a Null or
// missing field counts as "0"). 1 means that a login is required.
double LoginSwitchValue(const vb::Variant& settingsRows);

// Stores the digest of password as the login password (row 2 field 2) of the program folder's
// system database, also in network mode. False when it could not be written.
bool StoreLoginPasswordDigest(const std::string& password);

}  // namespace qor

// frm_start_login "登录验证" of the add-in: asks for the start-up password, one attempt per window,
// and offers a reset, in which a six-digit code is mailed to the safety mailbox and becomes the
// password for 300 seconds. Passing sets LoginPassed; every other way out leaves it empty. Its close
// box only points to the close button, and is refused while a code is pending.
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
  void Form_QueryUnload(int& cancel, int unloadMode) override;
};

// The numeric value of the login switch of the settings rows (row 2 field 1, deciphered; a Null or
// missing field counts as "0"). 1 means that a login is required.
double LoginSwitchValue(const vb::Variant& settingsRows);

// Stores the digest of password as the login password (row 2 field 2) of the program folder's
// system database, also in network mode. False when it could not be written.
bool StoreLoginPasswordDigest(const std::string& password);

}  // namespace qor

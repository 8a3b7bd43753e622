// What the login windows of both programs ("登录验证") share: the two modes told by the caption of
// Label3 ("密 码": the password is checked; "邮 箱": the address typed gets a reset code), the input
// field's rules, and the pending reset code with its countdown. Label2 keeps the seconds left,
// Label4 the pending code; Timer1 runs exactly while a code is pending. Each program's window
// decides what passing, a refusal and the expiry of a code mean.
#pragma once

#include <string>

#include "platform/forms/form.h"
#include "platform/vb/variant.h"

namespace qor {

class LoginWindow : public forms::Form {
 public:
  forms::Label Label3{this, "Label3"};
  forms::TextBox txtPassword{this, "txtPassword"};
  forms::Label Label7{this, "Label7"};
  forms::Label Label1{this, "Label1"};
  forms::CommandButton PushButton_Login{this, "PushButton_Login"};
  forms::CommandButton PushButton_exit{this, "PushButton_exit"};
  forms::Timer Timer1{this, "Timer1"};
  forms::Label Label2{this, "Label2"};
  forms::Label Label4{this, "Label4"};

  static constexpr long kMinimumLength = 3;
  static constexpr long kRed = 0x000000FF;
  static constexpr long kOrange = 0x000080FF;

  // The digest of a text; empty for a text too long to digest (it matches no stored digest).
  static std::string DigestOf(const std::string& text);

 protected:
  // Sets the shared captions and states and binds the shared handlers; the window lays them out.
  explicit LoginWindow(std::string name);

  bool MailboxMode() const;
  bool CodePending() const;
  // A 登录 while a code is pending: false, with the hint, when the text is not the code; the code
  // itself ends the countdown and the login goes on.
  bool TakePendingCode(const std::string& typed);
  // A reset mail went out: the code is the password now and pending, the window back in password mode.
  void CodeSent(const std::string& code);
  // The hint on orange.
  void Hint(const char* text);
  // Drops the pending code and spoils the stored digest, so that the code no longer opens the login.
  void EndPendingCode();

  void Label1_Click();
  void txtPassword_Change();
  void txtPassword_KeyPress(int& keyAscii);
  void Timer1_Timer();

  // 登录 / 重设: below three characters the field turns red; in mailbox mode the reset code is
  // requested; otherwise, with the system database there and a pending code (if any) typed, the
  // password is checked against the settings rows.
  void PushButton_Login_Click();
  virtual void PushButton_exit_Click() = 0;
  virtual void RequestResetCode() = 0;
  virtual bool SystemDatabaseFound() const = 0;
  // All rows of colourset (Empty when none).
  virtual vb::Variant ReadLoginRows() const = 0;
  virtual void CheckPassword(const std::string& typed, const vb::Variant& rows) = 0;
  // Stores the digest of the text as the login password.
  virtual void StorePasswordDigest(const std::string& text) = 0;
  // The countdown of a pending code ran out (the digest is spoiled already).
  virtual void CodeExpired() = 0;
};

}  // namespace qor

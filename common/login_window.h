// The login window "登录验证" of the add-in and of the set-up program. It has two modes told by the
// caption of Label3: "密 码" (the password typed is checked against the stored digest) and "邮 箱"
// (the address typed gets a reset code by mail; the code becomes the password at once and opens the
// login for 300 seconds). Its hidden labels keep the countdown (Label2, seconds left) and the pending
// code (Label4); Timer1 runs exactly while a code is pending. What is typed is masked in password
// mode; in mailbox mode each program says whether it is masked too.
//
// Each program gives the window's places, where its login data lie, how it mails a code, how many
// wrong passwords it takes, and what passing and leaving mean; what the close box does is its own
// Form_QueryUnload.
#pragma once

#include <optional>
#include <string>

#include "common/text_cipher.h"
#include "common/window_helpers.h"
#include "platform/forms/form.h"

namespace qor {

// The login switch (deciphered; 1: a login is required) and the password digest of the settings rows.
struct StoredLogin {
  double loginSwitch = 0;
  std::string digest;
};

// How the mail of a reset code went.
struct ResetMail {
  enum Outcome {
    Stopped,  // not sent, and the program has said why or says nothing
    NotSent,  // not the safety mailbox, or the mail could not be sent
    Sent,
  };
  Outcome outcome = Stopped;
  std::string code;  // the code mailed
};

// What one program's login window is made of beyond the shared parts. Places are in twips, of the
// window or of the container the program lays the controls in.
struct LoginWindowParts {
  ControlPlace mode;    // Label3
  ControlPlace field;   // txtPassword
  ControlPlace hint;    // Label7
  ControlPlace forgot;  // Label1 "忘记密码"
  ControlPlace login;   // PushButton_Login
  ControlPlace exit;    // PushButton_exit
  const char* exitCaption = "";
  // Wrong passwords the window takes: each one before the last is told "密码错误！" and typed again.
  int attempts = 1;
  // On the last wrong password the window closes before it says so (else it says so, then closes).
  bool closeBeforeRefusal = false;
  // The field takes the focus back after a reset mail went out or failed.
  bool refocusAfterMail = false;
  // The mailbox typed in mailbox mode is masked as a password is (else it is shown as typed).
  bool maskMailbox = false;
  // The program's system database is there.
  bool (*databaseFound)() = nullptr;
  // The switch and digest of its settings rows; none when the rows cannot be read.
  std::optional<StoredLogin> (*readStoredLogin)() = nullptr;
  // Stores the digest of the text as the login password; false when it was not stored.
  bool (*storePassword)(const std::string& text) = nullptr;
  // Mails a reset code to the address typed.
  ResetMail (*mailResetCode)(const std::string& address) = nullptr;
  // After the window has closed: the login passed (may be none) / the window was left by its exit
  // button, Enter on a short text, the last wrong password or the expiry of a code (may be none).
  void (*passed)() = nullptr;
  void (*left)() = nullptr;
};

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
  // Sets the captions and states, places the controls and binds the handlers; a window without
  // control box, minimise or maximise button.
  LoginWindow(std::string name, const LoginWindowParts& parts);

  // A new login: no wrong password yet, the countdown at 300 seconds.
  void Form_Load() override;
  // The field takes the focus.
  void Form_Activate() override;

  bool CodePending() const;
  // Drops the pending code and spoils the stored digest while it is still the code's, so that the
  // code no longer opens the login; a password stored since stays. When no new password can be
  // stored, says so and keeps the code's digest as spent.
  void EndPendingCode();
  // Reset: the address typed gets a code when it is the safety mailbox; an empty field, or an
  // address that gets none, is told so on orange.
  void MailResetCode();

 private:
  bool MailboxMode() const;
  // A 登录 while a code is pending: false, with the hint, when the text is not the code; the code
  // itself ends the countdown and the login goes on.
  bool TakePendingCode(const std::string& typed);
  // A reset mail went out: the code is the password now and pending, the window back in password
  // mode; a code whose digest could not be stored is said so on orange and is not pending.
  void CodeSent(const std::string& code);
  // The hint on orange.
  void Hint(const char* text);
  // Whether the password typed opens the login: no login switch, no stored password, or its digest
  // (InCodePage: the digest it was stored with before, to be replaced by its own).
  static PasswordMatch Opens(const StoredLogin& stored, const std::string& typed);
  // The stored password is a mailed code whose time ran out unreplaced: it opens nothing, and is
  // replaced by a new random password when the settings rows take one now.
  bool Spent(const StoredLogin& stored) const;
  void Pass();
  void Refuse();
  // Closes the window; the program's way out follows.
  void Leave();

  void Label1_Click();
  void txtPassword_Change();
  void txtPassword_KeyPress(int& keyAscii);
  void Timer1_Timer();
  // 登录 / 重设: below three characters the field turns red; in mailbox mode the reset code is
  // mailed; otherwise, with the system database there and a pending code (if any) typed, the
  // password is checked against the settings rows.
  void PushButton_Login_Click();
  // Drops a pending code, closes the window and leaves.
  void PushButton_exit_Click();

  LoginWindowParts parts_;
  int attempts_ = 0;
};

}  // namespace qor

#include "common/login_window.h"

#include "common/random_code.h"
#include "common/registry_access.h"
#include "common/text_cipher.h"
#include "platform/forms/msgbox.h"
#include "platform/system/clock.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr const char* kPasswordMode = "密 码";
constexpr const char* kMailboxMode = "邮 箱";
constexpr const char* kPasswordHint = "输入登录密码并回车，验证密码";
constexpr const char* kMailboxHint = "输入安全邮箱并回车，重设密码";
constexpr const char* kMask = "*";
constexpr int kEnter = 13;
constexpr const char* kTitle = "登陆提醒";
constexpr const char* kPasswordNotReset = "密码未能重设，原密码不变，请稍后再试";
constexpr const char* kCodeNotReplaced = "密码未能重设，邮件中的登录密码已失效，请稍后再试";

// The digest of a mailed code whose time ran out while no new password could replace it in the
// settings rows. It is kept for this run and in the settings key, so that the code opens no login
// now or in a later run until a new password replaces it.
std::string& SpentDigestHere() {
  static std::string digest;
  return digest;
}

std::string SpentDigest() {
  if (SpentDigestHere().empty()) {
    vb::Variant stored = ReadSettingsRegistryValue(settings_value::spentcode, vb::Variant(""));
    SpentDigestHere() = vb::CStr(CutAtControlChar(stored));
  }
  return SpentDigestHere();
}

void RememberSpentDigest(const std::string& digest) {
  SpentDigestHere() = digest;
  (void)WriteSettingsRegistryValue(settings_value::spentcode, vb::Variant(digest), REG_SZ);
}

void ForgetSpentDigest() {
  SpentDigestHere().clear();
  DeleteSettingsRegistryValue(settings_value::spentcode);
}

// Reset codes mailed in a row without a login that passed: after this many, no new code is mailed
// until an hour after the last one, so that codes cannot be asked for and tried without end.
constexpr int kResetMailsInARow = 3;
constexpr double kResetMailPauseSeconds = 3600;
constexpr const char* kTooManyResetMails = "重设密码次数过多，请1小时后再试";

// The codes mailed in a row and when the last one went (a date serial), kept in the settings key
// as "count|serial" so that a window opened anew counts on.
struct ResetMails {
  int count = 0;
  double last = 0;
};

ResetMails ReadResetMails() {
  vb::Variant value = ReadSettingsRegistryValue(settings_value::resetmails, vb::Variant(""));
  const std::string stored = vb::CStr(CutAtControlChar(value));
  const std::size_t bar = stored.find('|');
  if (bar == std::string::npos) return {};
  return {static_cast<int>(vb::Val(stored.substr(0, bar))), vb::Val(stored.substr(bar + 1))};
}

// Whether the pause has passed since the last code mailed (to the second: date serials are inexact).
bool PauseOver(const ResetMails& mails) {
  return (sys::Clock::Instance().Now() - mails.last) * 86400 + 0.5 >= kResetMailPauseSeconds;
}

bool ResetMailAllowed() {
  const ResetMails mails = ReadResetMails();
  return mails.count < kResetMailsInARow || PauseOver(mails);
}

void NoteResetMail() {
  ResetMails mails = ReadResetMails();
  if (PauseOver(mails)) mails.count = 0;
  const std::string text = std::to_string(mails.count + 1) + "|" + vb::CStr(vb::Variant(sys::Clock::Instance().Now()));
  (void)WriteSettingsRegistryValue(settings_value::resetmails, vb::Variant(text), REG_SZ);
}

void ForgetResetMails() { DeleteSettingsRegistryValue(settings_value::resetmails); }

// Replaces the stored password by a random code nobody was told; false when it was not stored.
bool StoreRandomPassword(const LoginWindowParts& parts) { return parts.storePassword(std::to_string(MakeRandomCode())); }

}  // namespace

LoginWindow::LoginWindow(std::string name, const LoginWindowParts& parts)
    : Form(std::move(name)), parts_(parts) {
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  Caption = "登录验证";
  MoveTo(Label3, parts.mode);
  MoveTo(txtPassword, parts.field);
  MoveTo(Label7, parts.hint);
  MoveTo(Label1, parts.forgot);
  MoveTo(PushButton_Login, parts.login);
  MoveTo(PushButton_exit, parts.exit);
  PushButton_exit.Caption = parts.exitCaption;
  Label3.Caption = kPasswordMode;
  Label3.AutoSize = true;  // the mode caption keeps clear of the field after it
  // A password is never shown as typed.
  txtPassword.PasswordChar = kMask;
  Label7.Caption = kPasswordHint;
  Label7.AutoSize = true;
  Label7.Font.Name = "宋体";
  Label7.Font.Size = 10.5;
  Label1.Caption = "忘记密码";
  Label1.Font.Name = "宋体";
  Label1.Font.Size = 10.5;
  Label1.Font.Underline = true;
  Label1.ForeColor = forms::vbHighlight;
  PushButton_Login.Caption = "登录";
  PushButton_Login.Enabled = false;
  Timer1.Interval = 1000;
  Timer1.Enabled = false;
  Label2.Caption = "300";
  Label2.Visible = false;
  Label4.Caption = "";
  Label4.Visible = false;
  forms::On(txtPassword, &forms::Control::Change, this, &LoginWindow::txtPassword_Change);
  forms::On(txtPassword, &forms::Control::KeyPress, this, &LoginWindow::txtPassword_KeyPress);
  forms::On(PushButton_Login, &forms::Control::Click, this, &LoginWindow::PushButton_Login_Click);
  forms::On(PushButton_exit, &forms::Control::Click, this, &LoginWindow::PushButton_exit_Click);
  forms::On(Label1, &forms::Control::Click, this, &LoginWindow::Label1_Click);
  forms::On(Timer1, &forms::Timer::Tick, this, &LoginWindow::Timer1_Timer);
}

void LoginWindow::Form_Load() {
  attempts_ = 0;
  Label2.Caption = "300";
}

void LoginWindow::Form_Activate() {
  try {
    txtPassword.SetFocus();
  } catch (...) {
  }
}

bool LoginWindow::MailboxMode() const { return Label3.Caption() == kMailboxMode; }

bool LoginWindow::CodePending() const { return !Label4.Caption().empty() && Timer1.Enabled(); }

bool LoginWindow::TakePendingCode(const std::string& typed) {
  if (!Timer1.Enabled()) return true;
  if (typed != Label4.Caption()) {
    Label7.Caption = "密码不正确，请登录邮箱查看";
    return false;
  }
  Timer1.Enabled = false;
  Label4.Caption = "";
  return true;
}

void LoginWindow::MailResetCode() {
  const std::string address = txtPassword.Text();
  if (address.empty()) {
    Hint("没有输入邮箱地址");
    return;
  }
  if (!ResetMailAllowed()) {
    Hint(kTooManyResetMails);
    return;
  }
  const ResetMail mail = parts_.mailResetCode(address);
  if (mail.outcome == ResetMail::Stopped) return;
  if (mail.outcome == ResetMail::NotSent) {
    txtPassword.Text = "";
    if (parts_.refocusAfterMail) txtPassword.SetFocus();
    Hint("邮箱地址不正确，或不能发送邮件");
    return;
  }
  NoteResetMail();
  CodeSent(mail.code);
  if (parts_.refocusAfterMail) txtPassword.SetFocus();
}

void LoginWindow::CodeSent(const std::string& code) {
  // From now on the code is the password; the previous one no longer opens the login. A code whose
  // digest could not be stored opens nothing: it is not made pending, and the password stays as it
  // was (a code pending from before runs on).
  if (!parts_.storePassword(code)) {
    Hint(kPasswordNotReset);
    return;
  }
  txtPassword.Text = "";
  Label1_Click();
  Hint("重置密码已发送邮箱，请登录查看");
  Label4.Caption = code;
  Timer1.Enabled = true;
}

void LoginWindow::Hint(const char* text) {
  Label7.Caption = text;
  Label7.BackColor = kOrange;
}

void LoginWindow::EndPendingCode() {
  Timer1.Enabled = false;
  const std::string code = Label4.Caption();
  Label4.Caption = "";
  // Only the code is spoiled: a password stored since (in the other program, or by the person on
  // the data-safety page) is the person's and stays.
  if (!code.empty()) {
    const std::optional<StoredLogin> stored = parts_.readStoredLogin();
    if (stored && stored->digest != DigestOf(code)) return;
  }
  if (StoreRandomPassword(parts_)) return;
  // Not replaced, the code still ends here: its digest is kept as spent, so that it opens nothing
  // while it stays stored, and the person is told. The window closes or counts no more.
  if (!code.empty()) RememberSpentDigest(DigestOf(code));
  forms::MsgBox(kCodeNotReplaced, forms::vbExclamation, kTitle);
}

bool LoginWindow::Spent(const StoredLogin& stored) const {
  const std::string spent = SpentDigest();
  if (spent.empty()) return false;
  if (stored.digest != spent) {
    // A new password has replaced the spent code since.
    ForgetSpentDigest();
    return false;
  }
  // The spent code is replaced now if the settings rows take a new password; it opens nothing either way.
  if (StoreRandomPassword(parts_)) ForgetSpentDigest();
  return true;
}

std::string LoginWindow::DigestOf(const std::string& text) {
  try {
    return HashPasswordText(text);
  } catch (...) {
    return {};
  }
}

void LoginWindow::PushButton_Login_Click() {
  const std::string typed = txtPassword.Text();
  if (vb::Len(typed) < kMinimumLength) {
    txtPassword.BackColor = kRed;
    return;
  }
  if (MailboxMode() && !typed.empty()) {
    MailResetCode();
    return;
  }
  if (!parts_.databaseFound()) return;
  // A wrong code counts as a wrong password: the window's limit ends the code with the window.
  if (!TakePendingCode(typed)) return Refuse();
  const std::optional<StoredLogin> stored = parts_.readStoredLogin();
  if (!stored) return;
  const PasswordMatch match = Opens(*stored, typed);
  if (match == PasswordMatch::No || (stored->loginSwitch == 1 && !stored->digest.empty() && Spent(*stored)))
    return Refuse();
  // A password stored in the form of before is stored in its own form now; the login opens whether
  // or not the settings rows take it.
  if (match == PasswordMatch::InCodePage) (void)parts_.storePassword(typed);
  Pass();
}

PasswordMatch LoginWindow::Opens(const StoredLogin& stored, const std::string& typed) {
  if (stored.loginSwitch == 0 || stored.digest.empty()) return PasswordMatch::Matches;
  if (stored.loginSwitch != 1) return PasswordMatch::No;
  return MatchPassword(typed, stored.digest);
}

void LoginWindow::Pass() {
  ForgetResetMails();
  Unload();
  if (parts_.passed) parts_.passed();
}

void LoginWindow::Refuse() {
  if (++attempts_ < parts_.attempts) {
    forms::MsgBox("密码错误！", forms::vbExclamation, kTitle);
    txtPassword.Text = "";
    txtPassword.SetFocus();
    return;
  }
  if (parts_.closeBeforeRefusal) PushButton_exit_Click();
  forms::MsgBox("请输入正确密码，忘记可登录安全邮箱找回", forms::vbCritical, kTitle);
  if (!parts_.closeBeforeRefusal) PushButton_exit_Click();
}

void LoginWindow::PushButton_exit_Click() {
  if (CodePending()) EndPendingCode();
  Leave();
}

void LoginWindow::Leave() {
  Unload();
  if (parts_.left) parts_.left();
}

void LoginWindow::Label1_Click() {
  const bool toMailbox = !MailboxMode();
  Label3.Caption = toMailbox ? kMailboxMode : kPasswordMode;
  txtPassword.PasswordChar = toMailbox && !parts_.maskMailbox ? "" : kMask;
  Label7.Caption = toMailbox ? kMailboxHint : kPasswordHint;
  PushButton_Login.Caption = toMailbox ? "重设" : "登录";
}

void LoginWindow::txtPassword_Change() {
  PushButton_Login.Enabled = vb::Len(txtPassword.Text()) >= kMinimumLength;
}

void LoginWindow::txtPassword_KeyPress(int& keyAscii) {
  if (keyAscii != kEnter) return;
  keyAscii = 0;
  if (vb::Len(txtPassword.Text()) < kMinimumLength) PushButton_exit_Click();
  else PushButton_Login_Click();
}

void LoginWindow::Timer1_Timer() {
  Label7.Caption = "登录密码" + Label2.Caption() + "秒后失效，请输入";
  const long left = static_cast<long>(vb::Val(Label2.Caption())) - 1;
  Label2.Caption = std::to_string(left);
  if (left >= 1) return;
  EndPendingCode();
  Leave();
}

}  // namespace qor

#include "common/login_window.h"

#include "common/random_code.h"
#include "common/text_cipher.h"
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

}  // namespace

LoginWindow::LoginWindow(std::string name) : Form(std::move(name)) {
  Caption = "登录验证";
  Label3.Caption = kPasswordMode;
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

void LoginWindow::CodeSent(const std::string& code) {
  // From now on the code is the password; the previous one no longer opens the login.
  StorePasswordDigest(code);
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
  Label4.Caption = "";
  StorePasswordDigest(std::to_string(MakeRandomCode()));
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
    RequestResetCode();
    return;
  }
  if (!SystemDatabaseFound()) return;
  if (!TakePendingCode(typed)) return;
  const vb::Variant rows = ReadLoginRows();
  if (!rows.IsArray()) return;
  CheckPassword(typed, rows);
}

void LoginWindow::Label1_Click() {
  const bool toMailbox = !MailboxMode();
  Label3.Caption = toMailbox ? kMailboxMode : kPasswordMode;
  txtPassword.PasswordChar = toMailbox ? "" : kMask;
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
  CodeExpired();
}

}  // namespace qor

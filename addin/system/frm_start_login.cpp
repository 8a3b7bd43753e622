#include "addin/system/frm_start_login.h"

#include "addin/system/session_login.h"
#include "common/data_paths.h"
#include "common/random_code.h"
#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/system_mail.h"
#include "common/text_cipher.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

constexpr const char* kPasswordMode = "密 码";
constexpr const char* kMailboxMode = "邮 箱";
constexpr const char* kPasswordHint = "输入登录密码并回车，验证密码";
constexpr const char* kMailboxHint = "输入安全邮箱并回车，重设密码";
constexpr long kRed = 0x000000FF;
constexpr long kOrange = 0x000080FF;
constexpr int kEnter = 13;
constexpr long kMinimumLength = 3;
constexpr int kPasswordDigestField = 2;
constexpr const char* kMask = "*";

std::string TextOf(const vb::Variant& value) {
  if (value.IsNull()) return "0";
  return value.IsString() ? value.AsString() : vb::CStr(value);
}

// The digest of a text that nobody knows, or of the text typed: a text too long to digest matches
// no stored digest.
std::string DigestOf(const std::string& text) {
  try {
    return HashPasswordText(text);
  } catch (...) {
    return {};
  }
}

}  // namespace

double LoginSwitchValue(const vb::Variant& settingsRows) {
  vb::Variant field = SettingsRowValue(settingsRows, LoginRow, 1);
  return vb::Val(DecryptSettingText(field.IsEmpty() ? std::string("0") : TextOf(field)));
}

bool StoreLoginPasswordDigest(const std::string& password) {
  const std::string digest = DigestOf(password);
  if (digest.empty()) return false;
  try {
    LocalModeScope local;
    return SetSettingsValue(LoginRow, 0, kPasswordDigestField, digest);
  } catch (...) {
    return false;
  }
}

frm_start_login::frm_start_login() : Form("frm_start_login") {
  Caption = "登录验证";
  BorderStyle = 3;
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  Width = 3960;
  Height = 2040;
  StartUpPosition = forms::vbStartUpScreen;

  Label3.Caption = kPasswordMode;
  Label3.Move(240, 210);
  // A one-line field; a password is never shown as typed.
  txtPassword.Move(840, 150, 2895, 300);
  txtPassword.PasswordChar = kMask;
  Label7.Caption = kPasswordHint;
  Label7.Move(560, 855);
  Label7.AutoSize = true;
  Label7.Font.Name = "宋体";
  Label7.Font.Size = 10.5;
  Label1.Caption = "忘记密码";
  Label1.Move(240, 1500, 975, 255);
  Label1.Font.Name = "宋体";
  Label1.Font.Size = 10.5;
  Label1.Font.Underline = true;
  Label1.ForeColor = forms::vbHighlight;
  PushButton_Login.Caption = "登录";
  PushButton_Login.Move(1395, 1440, 975, 375);
  PushButton_Login.Enabled = false;
  PushButton_exit.Caption = "关闭";
  PushButton_exit.Move(2625, 1440, 1095, 375);
  Timer1.Interval = 1000;
  Timer1.Enabled = false;
  Label2.Caption = "300";
  Label2.Visible = false;
  Label4.Caption = "";
  Label4.Visible = false;

  On(txtPassword, &forms::Control::Change, this, &frm_start_login::txtPassword_Change);
  On(txtPassword, &forms::Control::KeyPress, this, &frm_start_login::txtPassword_KeyPress);
  On(PushButton_Login, &forms::Control::Click, this, &frm_start_login::PushButton_Login_Click);
  On(PushButton_exit, &forms::Control::Click, this, &frm_start_login::PushButton_exit_Click);
  On(Label1, &forms::Control::Click, this, &frm_start_login::Label1_Click);
  On(Timer1, &forms::Timer::Tick, this, &frm_start_login::Timer1_Timer);
}

void frm_start_login::Form_Activate() {
  try {
    txtPassword.SetFocus();
  } catch (...) {
  }
}

bool frm_start_login::CodePending() const { return !Label4.Caption().empty() && Timer1.Enabled(); }

void frm_start_login::EndPendingCode() {
  Timer1.Enabled = false;
  Label4.Caption = "";
  StoreLoginPasswordDigest(std::to_string(MakeRandomCode()));
}

void frm_start_login::PassLogin() {
  Unload();
  MarkLoginPassed();
}

void frm_start_login::Form_QueryUnload(int& cancel, int unloadMode) {
  if (unloadMode == forms::vbFormCode) return;
  Label7.Caption = "本次忽略，请点击关闭按钮退出";
  if (CodePending()) cancel = 1;
}

void frm_start_login::txtPassword_Change() {
  PushButton_Login.Enabled = vb::Len(txtPassword.Text()) >= kMinimumLength;
}

void frm_start_login::txtPassword_KeyPress(int& keyAscii) {
  if (keyAscii != kEnter) return;
  keyAscii = 0;
  if (vb::Len(txtPassword.Text()) < kMinimumLength) {
    PushButton_exit_Click();
  } else {
    PushButton_Login_Click();
  }
}

void frm_start_login::PushButton_Login_Click() {
  const std::string typed = txtPassword.Text();
  if (vb::Len(typed) < kMinimumLength) {
    txtPassword.BackColor = kRed;
    return;
  }
  if (Label3.Caption() == kMailboxMode && !typed.empty()) {
    get_MaiLpassword_start();
    return;
  }
  if (GetLocalSystemDatabasePath().empty()) return;
  if (Timer1.Enabled()) {
    if (typed != Label4.Caption()) {
      Label7.Caption = "密码不正确，请登录邮箱查看";
      return;
    }
    Timer1.Enabled = false;
    Label4.Caption = "";
  }
  const vb::Variant rows = ReadSettingsRows();
  if (!rows.IsArray()) return;
  const std::string digest = DigestOf(typed);
  const double loginSwitch = LoginSwitchValue(rows);
  if (loginSwitch == 0) {
    PassLogin();
    return;
  }
  const vb::Variant stored = SettingsRowValue(rows, LoginRow, kPasswordDigestField);
  const std::string storedDigest = stored.IsString() ? stored.AsString() : std::string();
  if (storedDigest.empty()) {
    PassLogin();
    return;
  }
  if (loginSwitch == 1 && !digest.empty() && storedDigest == digest) {
    PassLogin();
    return;
  }
  // One attempt per window.
  PushButton_exit_Click();
  forms::MsgBox("请输入正确密码，忘记可登录安全邮箱找回", forms::vbCritical, "登陆提醒");
}

void frm_start_login::PushButton_exit_Click() {
  if (CodePending()) EndPendingCode();
  Unload();
}

void frm_start_login::Label1_Click() {
  if (Label3.Caption() == kPasswordMode) {
    Label3.Caption = kMailboxMode;
    txtPassword.PasswordChar = "";
    Label7.Caption = kMailboxHint;
    PushButton_Login.Caption = "重设";
  } else {
    Label3.Caption = kPasswordMode;
    txtPassword.PasswordChar = kMask;
    Label7.Caption = kPasswordHint;
    PushButton_Login.Caption = "登录";
  }
}

void frm_start_login::get_MaiLpassword_start() {
  const std::string address = txtPassword.Text();
  if (address.empty()) {
    Label7.Caption = "没有输入邮箱地址";
    Label7.BackColor = kOrange;
    return;
  }
  const std::string code = std::to_string(MakeRandomCode());
  if (SendSystemMail(address, "重置密码" + code)) {
    // From now on the code is the password; the previous one no longer opens the login.
    StoreLoginPasswordDigest(code);
    txtPassword.Text = "";
    Label1_Click();
    Label7.Caption = "重置密码已发送邮箱，请登录查看";
    Label7.BackColor = kOrange;
    Label4.Caption = code;
    Timer1.Enabled = true;
  } else {
    txtPassword.Text = "";
    Label7.Caption = "邮箱地址不正确，或不能发送邮件";
    Label7.BackColor = kOrange;
  }
}

void frm_start_login::Timer1_Timer() {
  Label7.Caption = "登录密码" + Label2.Caption() + "秒后失效，请输入";
  const long left = static_cast<long>(vb::Val(Label2.Caption())) - 1;
  Label2.Caption = std::to_string(left);
  if (left >= 1) return;
  EndPendingCode();
  Unload();
}

}  // namespace qor

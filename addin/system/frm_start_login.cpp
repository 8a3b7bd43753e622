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

constexpr int kPasswordDigestField = 2;

std::string TextOf(const vb::Variant& value) {
  if (value.IsNull()) return "0";
  return value.IsString() ? value.AsString() : vb::CStr(value);
}

}  // namespace

double LoginSwitchValue(const vb::Variant& settingsRows) {
  vb::Variant field = SettingsRowValue(settingsRows, LoginRow, 1);
  return vb::Val(DecryptSettingText(field.IsEmpty() ? std::string("0") : TextOf(field)));
}

bool StoreLoginPasswordDigest(const std::string& password) {
  const std::string digest = LoginWindow::DigestOf(password);
  if (digest.empty()) return false;
  try {
    LocalModeScope local;
    return SetSettingsValue(LoginRow, 0, kPasswordDigestField, digest);
  } catch (...) {
    return false;
  }
}

frm_start_login::frm_start_login() : LoginWindow("frm_start_login") {
  BorderStyle = 3;
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  Width = 3960;
  Height = 2040;
  StartUpPosition = forms::vbStartUpScreen;
  Label3.Move(240, 210);
  txtPassword.Move(840, 150, 2895, 300);
  Label7.Move(560, 855);
  Label1.Move(240, 1500, 975, 255);
  PushButton_Login.Move(1395, 1440, 975, 375);
  PushButton_exit.Caption = "关闭";
  PushButton_exit.Move(2625, 1440, 1095, 375);
}

void frm_start_login::Form_Activate() {
  try {
    txtPassword.SetFocus();
  } catch (...) {
  }
}

void frm_start_login::StorePasswordDigest(const std::string& text) { StoreLoginPasswordDigest(text); }

void frm_start_login::CodeExpired() { Unload(); }

void frm_start_login::PassLogin() {
  Unload();
  MarkLoginPassed();
}

void frm_start_login::Form_QueryUnload(int& cancel, int unloadMode) {
  if (unloadMode == forms::vbFormCode) return;
  Label7.Caption = "本次忽略，请点击关闭按钮退出";
  if (CodePending()) cancel = 1;
}

void frm_start_login::RequestResetCode() { get_MaiLpassword_start(); }

bool frm_start_login::SystemDatabaseFound() const { return !GetLocalSystemDatabasePath().empty(); }

vb::Variant frm_start_login::ReadLoginRows() const { return ReadSettingsRows(); }

void frm_start_login::CheckPassword(const std::string& typed, const vb::Variant& rows) {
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

void frm_start_login::get_MaiLpassword_start() {
  const std::string address = txtPassword.Text();
  if (address.empty()) {
    Hint("没有输入邮箱地址");
    return;
  }
  const std::string code = std::to_string(MakeRandomCode());
  if (SendSystemMail(address, "重置密码" + code)) {
    CodeSent(code);
  } else {
    txtPassword.Text = "";
    Hint("邮箱地址不正确，或不能发送邮件");
  }
}

}  // namespace qor

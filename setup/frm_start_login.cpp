#include "setup/frm_start_login.h"

#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/mail_senders.h"
#include "common/random_code.h"
#include "common/reachability.h"
#include "common/settings_rows.h"
#include "common/system_mail.h"
#include "common/text_cipher.h"
#include "common/timed_msgbox.h"
#include "common/window_helpers.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "setup/program_end.h"
#include "setup/setup_database.h"

namespace qor::setup {
namespace {

constexpr int kAttempts = 3;

}  // namespace

frm_start_login::frm_start_login() : LoginWindow("frm_start_login") {
  RegisterProgramWindow(*this);
  BorderStyle = 1;
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  Width = 4380;
  Height = 2280;
  StartUpPosition = forms::vbStartUpOwner;
  Picture1.Move(-400, 0, 4800, 2500);
  Picture1.BorderStyle = 0;
  Label3.Move(835, 300);
  txtPassword.Move(1570, 240, 2775, 350);
  txtPassword.Font.Name = "宋体";
  txtPassword.Font.Size = 12;
  Shape1.BorderColor = 0x00808080;
  Label7.Move(1215, 960);
  Label1.Move(840, 1642);
  Label1.AutoSize = true;
  Label1.ToolTipText = "发送邮件至应急邮箱，取回密码";
  PushButton_Login.Move(2010, 1560, 975, 375);
  PushButton_exit.Caption = "取消";
  PushButton_exit.Move(3240, 1560, 1095, 375);
  for (forms::Control* c : std::initializer_list<forms::Control*>{&Label3, &txtPassword, &Shape1, &Label7, &Label1,
                                                                   &PushButton_Login, &PushButton_exit})
    c->Container = "Picture1";
}

void frm_start_login::Form_Load() {
  attempts_ = 0;
  PlaceFocusFrame(Shape1, txtPassword);
  Label2.Caption = "300";
}

void frm_start_login::Form_Activate() {
  try {
    txtPassword.SetFocus();
  } catch (...) {
  }
}

void frm_start_login::Form_QueryUnload(int& cancel, int unloadMode) {
  // A close request of the system is the user's "取消".
  if (unloadMode != forms::vbFormControlMenu || ProgramEnded()) return;
  (void)cancel;
  if (CodePending()) EndPendingCode();
  EndProgram();
}

void frm_start_login::StorePasswordDigest(const std::string& text) {
  const std::string digest = DigestOf(text);
  if (!digest.empty()) SetSetupSettingsValue(LoginRow, 0, 2, digest);
}

void frm_start_login::CodeExpired() {
  Unload();
  EndProgram();
}

void frm_start_login::RequestResetCode() { get_MaiLpassword(); }

bool frm_start_login::SystemDatabaseFound() const { return !GetSetupDatabasePath().empty(); }

vb::Variant frm_start_login::ReadLoginRows() const { return ReadSetupTableRows(GetSetupDatabasePath(), kSettingsTable); }

void frm_start_login::CheckPassword(const std::string& typed, const vb::Variant& rows) {
  const std::string digest = DigestOf(typed);
  std::string stored = SetupRowText(rows, LoginRow, 1, "0");
  const double loginSwitch = vb::Val(DecryptSettingText(stored.empty() ? std::string("0") : stored));
  const std::string storedDigest = SetupRowText(rows, LoginRow, 2);
  if (loginSwitch == 0 || storedDigest.empty() || (loginSwitch == 1 && !digest.empty() && storedDigest == digest)) {
    Unload();
    return;
  }
  if (++attempts_ < kAttempts) {
    forms::MsgBox("密码错误！", forms::vbExclamation, "登陆提醒");
    txtPassword.Text = "";
    txtPassword.SetFocus();
    return;
  }
  forms::MsgBox("请输入正确密码，忘记可登录安全邮箱找回", forms::vbCritical, "登陆提醒");
  PushButton_exit_Click();
}

void frm_start_login::PushButton_exit_Click() {
  if (CodePending()) EndPendingCode();
  Unload();
  EndProgram();
}

void frm_start_login::get_MaiLpassword() {
  const std::string address = txtPassword.Text();
  if (address.empty()) {
    Hint("没有输入邮箱地址");
    return;
  }
  const std::string path = GetSetupDatabasePath();
  if (path.empty()) return;
  if (!IsHostReachable(SystemMailProbeHost())) {
    TimedMsgBox("分发邮件需联网，请确认再试", "没有连接网络", forms::vbOKOnly, 2000);
    return;
  }
  vb::Variant rows = ReadSetupTableRows(path, kSettingsTable);
  if (!rows.IsArray()) return;
  bool sent = false;
  std::string code;
  if (address == DecryptSettingText(SetupRowText(rows, LoginRow, 3))) {
    if (auto settings = MailSenderSettingsFromRows(rows)) {
      settings->MailTransport = FileExists(ProgramFolder() + "jmail.dll") ? "" : "CDO";
      code = std::to_string(MakeRandomCode());
      sent = SendMailByCdo(*settings, address, "", "重置密码", "重置密码为：" + code, "", MailProgram::SetupProgram);
    }
  }
  if (!sent) {
    txtPassword.Text = "";
    txtPassword.SetFocus();
    Hint("邮箱地址不正确，或不能发送邮件");
    return;
  }
  CodeSent(code);
  txtPassword.SetFocus();
}

}  // namespace qor::setup

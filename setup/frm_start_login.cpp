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

constexpr const char* kPasswordMode = "密 码";
constexpr const char* kMailboxMode = "邮 箱";
constexpr const char* kPasswordHint = "输入登录密码并回车，验证密码";
constexpr const char* kMailboxHint = "输入安全邮箱并回车，重设密码";
constexpr long kRed = 0x000000FF;
constexpr long kOrange = 0x000080FF;
constexpr int kEnter = 13;
constexpr long kMinimumLength = 3;
constexpr int kAttempts = 3;

std::string DigestOf(const std::string& text) {
  try {
    return HashPasswordText(text);
  } catch (...) {
    return {};
  }
}

void StoreDigestOf(const std::string& text) {
  const std::string digest = DigestOf(text);
  if (!digest.empty()) SetSetupSettingsValue(LoginRow, 0, 2, digest);
}

}  // namespace

frm_start_login::frm_start_login() : Form("frm_start_login") {
  RegisterProgramWindow(*this);
  Caption = "登录验证";
  BorderStyle = 1;
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  Width = 4380;
  Height = 2280;
  StartUpPosition = forms::vbStartUpOwner;
  Picture1.Move(-400, 0, 4800, 2500);
  Picture1.BorderStyle = 0;
  Label3.Caption = kPasswordMode;
  Label3.Move(835, 300);
  txtPassword.Move(1570, 240, 2775, 350);
  txtPassword.PasswordChar = "*";
  txtPassword.Font.Name = "宋体";
  txtPassword.Font.Size = 12;
  Shape1.BorderColor = 0x00808080;
  Label7.Caption = kPasswordHint;
  Label7.Move(1215, 960);
  Label7.AutoSize = true;
  Label1.Caption = "忘记密码";
  Label1.Move(840, 1642);
  Label1.Font.Underline = true;
  Label1.ForeColor = forms::vbHighlight;
  Label1.ToolTipText = "发送邮件至应急邮箱，取回密码";
  PushButton_Login.Caption = "登录";
  PushButton_Login.Move(2010, 1560, 975, 375);
  PushButton_Login.Enabled = false;
  PushButton_exit.Caption = "取消";
  PushButton_exit.Move(3240, 1560, 1095, 375);
  Timer1.Interval = 1000;
  Timer1.Enabled = false;
  Label2.Visible = false;
  Label4.Caption = "";
  for (forms::Control* c : std::initializer_list<forms::Control*>{&Label3, &txtPassword, &Shape1, &Label7, &Label1,
                                                                   &PushButton_Login, &PushButton_exit})
    c->Container = "Picture1";
  forms::On(txtPassword, &forms::Control::Change, this, &frm_start_login::txtPassword_Change);
  forms::On(txtPassword, &forms::Control::KeyPress, this, &frm_start_login::txtPassword_KeyPress);
  forms::On(PushButton_Login, &forms::Control::Click, this, &frm_start_login::PushButton_Login_Click);
  forms::On(PushButton_exit, &forms::Control::Click, this, &frm_start_login::PushButton_exit_Click);
  forms::On(Label1, &forms::Control::Click, this, &frm_start_login::Label1_Click);
  forms::On(Timer1, &forms::Timer::Tick, this, &frm_start_login::Timer1_Timer);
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
  if (CodePending()) SpoilDigest();
  EndProgram();
}

bool frm_start_login::CodePending() const { return Timer1.Enabled() && !Label4.Caption().empty(); }

void frm_start_login::SpoilDigest() {
  Timer1.Enabled = false;
  Label4.Caption = "";
  StoreDigestOf(std::to_string(MakeRandomCode()));
}

void frm_start_login::txtPassword_Change() {
  PushButton_Login.Enabled = vb::Len(txtPassword.Text()) >= kMinimumLength;
}

void frm_start_login::txtPassword_KeyPress(int& keyAscii) {
  if (keyAscii != kEnter) return;
  keyAscii = 0;
  if (vb::Len(txtPassword.Text()) < kMinimumLength) PushButton_exit_Click();
  else PushButton_Login_Click();
}

void frm_start_login::Label1_Click() {
  const bool toMailbox = Label3.Caption() == kPasswordMode;
  Label3.Caption = toMailbox ? kMailboxMode : kPasswordMode;
  txtPassword.PasswordChar = toMailbox ? "" : "*";
  Label7.Caption = toMailbox ? kMailboxHint : kPasswordHint;
  PushButton_Login.Caption = toMailbox ? "重设" : "登录";
}

void frm_start_login::PushButton_Login_Click() {
  const std::string typed = txtPassword.Text();
  if (vb::Len(typed) < kMinimumLength) {
    txtPassword.BackColor = kRed;
    return;
  }
  if (Label3.Caption() == kMailboxMode && !typed.empty()) {
    get_MaiLpassword();
    return;
  }
  const std::string path = GetSetupDatabasePath();
  if (path.empty()) return;
  if (Timer1.Enabled()) {
    if (typed != Label4.Caption()) {
      Label7.Caption = "密码不正确，请登录邮箱查看";
      return;
    }
    Timer1.Enabled = false;
    Label4.Caption = "";
  }
  vb::Variant rows = ReadSetupTableRows(path, kSettingsTable);
  if (!rows.IsArray()) return;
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
  if (CodePending()) SpoilDigest();
  Unload();
  EndProgram();
}

void frm_start_login::get_MaiLpassword() {
  const std::string address = txtPassword.Text();
  if (address.empty()) {
    Label7.Caption = "没有输入邮箱地址";
    Label7.BackColor = kOrange;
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
    Label7.Caption = "邮箱地址不正确，或不能发送邮件";
    Label7.BackColor = kOrange;
    return;
  }
  StoreDigestOf(code);
  txtPassword.Text = "";
  Label1_Click();
  Label7.Caption = "重置密码已发送邮箱，请登录查看";
  Label7.BackColor = kOrange;
  Label4.Caption = code;
  Timer1.Enabled = true;
  txtPassword.SetFocus();
}

void frm_start_login::Timer1_Timer() {
  Label7.Caption = "登录密码" + Label2.Caption() + "秒后失效，请输入";
  const long left = static_cast<long>(vb::Val(Label2.Caption())) - 1;
  Label2.Caption = std::to_string(left);
  if (left >= 1) return;
  SpoilDigest();
  Unload();
  EndProgram();
}

}  // namespace qor::setup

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
#include "platform/vb/convert.h"
#include "setup/program_end.h"
#include "setup/setup_database.h"

namespace qor::setup {
namespace {

bool SetupDatabaseFound() { return !GetSetupDatabasePath().empty(); }

std::optional<StoredLogin> ReadStoredLogin() {
  const vb::Variant rows = ReadSetupTableRows(GetSetupDatabasePath(), kSettingsTable);
  if (!rows.IsArray()) return std::nullopt;
  const std::string loginSwitch = SetupRowText(rows, LoginRow, 1, "0");
  return StoredLogin{vb::Val(DecryptSettingText(loginSwitch.empty() ? std::string("0") : loginSwitch)),
                     SetupRowText(rows, LoginRow, 2)};
}

bool StorePassword(const std::string& text) {
  const std::string digest = LoginWindow::DigestOf(text);
  return !digest.empty() && SetSetupSettingsValue(LoginRow, 0, 2, digest);
}

// The program sends the mail itself, with the sender settings of its own settings rows, and only
// to the safety mailbox of those rows.
ResetMail SendResetCode(const std::string& address) {
  const std::string path = GetSetupDatabasePath();
  if (path.empty()) return {ResetMail::Stopped, {}};
  if (!IsHostReachable(SystemMailProbeHost())) {
    TimedMsgBox("分发邮件需联网，请确认再试", "没有连接网络", forms::vbOKOnly, 2000);
    return {ResetMail::Stopped, {}};
  }
  vb::Variant rows = ReadSetupTableRows(path, kSettingsTable);
  if (!rows.IsArray()) return {ResetMail::Stopped, {}};
  if (address != DecryptSettingText(SetupRowText(rows, LoginRow, 3))) return {ResetMail::NotSent, {}};
  auto settings = MailSenderSettingsFromRows(rows);
  if (!settings) return {ResetMail::NotSent, {}};
  settings->MailTransport = FileExists(ProgramFolder() + "jmail.dll") ? "" : "CDO";
  const std::string code = std::to_string(MakeRandomCode());
  if (!SendMailByCdo(*settings, address, "", "重置密码", "重置密码为：" + code, "", MailProgram::SetupProgram))
    return {ResetMail::NotSent, {}};
  return {ResetMail::Sent, code};
}

// The controls lie on the borderless panel Picture1, which was designed 400 twips left of the window
// and wider than it; the panel here covers the window's client area and its controls keep their
// places in the window (400 twips further left within the panel). Three wrong passwords; the last
// one is told before the program ends. Every character typed shows as "*", in both modes.
constexpr long kPanelShift = 400;
constexpr LoginWindowParts kParts{
    .mode = {835 - kPanelShift, 300}, .field = {1570 - kPanelShift, 240, 2775, 350},
    .hint = {1215 - kPanelShift, 960}, .forgot = {840 - kPanelShift, 1642},
    .login = {2010 - kPanelShift, 1560, 975, 375}, .exit = {3240 - kPanelShift, 1560, 1095, 375}, .exitCaption = "取消", .attempts = 3,
    .closeBeforeRefusal = false, .refocusAfterMail = true, .maskMailbox = true, .databaseFound = SetupDatabaseFound,
    .readStoredLogin = ReadStoredLogin, .storePassword = StorePassword, .mailResetCode = SendResetCode,
    .passed = nullptr, .left = EndProgram};

}  // namespace

frm_start_login::frm_start_login() : LoginWindow("frm_start_login", kParts) {
  RegisterProgramWindow(*this);
  BorderStyle = 1;
  SetClientSize(4380, 2280);
  StartUpPosition = forms::vbStartUpOwner;
  Picture1.Move(0, 0, ScaleWidth(), ScaleHeight());
  Picture1.BorderStyle = 0;
  txtPassword.Font.Name = "宋体";
  txtPassword.Font.Size = 12;
  txtPassword.BorderStyle = 0;  // Shape1 draws its border
  StyleBoxFrame(Shape1);
  Label1.AutoSize = true;
  Label1.ToolTipText = "发送邮件至应急邮箱，取回密码";
  for (forms::Control* c : std::initializer_list<forms::Control*>{&Label3, &txtPassword, &Shape1, &Label7, &Label1,
                                                                   &PushButton_Login, &PushButton_exit})
    c->Container = "Picture1";
}

// A window destroyed before the program ends is no longer one the program end unloads.
frm_start_login::~frm_start_login() { UnregisterProgramWindow(*this); }

void frm_start_login::Form_Load() {
  LoginWindow::Form_Load();
  PlaceFocusFrame(Shape1, txtPassword);
}

void frm_start_login::Form_QueryUnload(int& cancel, int unloadMode) {
  if (unloadMode != forms::vbFormControlMenu || ProgramEnded()) return;
  (void)cancel;
  if (CodePending()) EndPendingCode();
  EndProgram();
}

void frm_start_login::get_MaiLpassword() { MailResetCode(); }

}  // namespace qor::setup

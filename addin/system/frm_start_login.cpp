/*
 * Ties the shared login window to the add-in's own settings and mail. kParts hands LoginWindow the
 * layout and the functions that find the database, read the switch and the stored digest, store a
 * new digest, mail a reset code and mark the login as passed. What goes into the settings for a
 * password is its digest, made by LoginWindow::DigestOf.
 */
#include "addin/system/frm_start_login.h"

#include "addin/system/session_login.h"
#include "common/data_paths.h"
#include "common/random_code.h"
#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/system_mail.h"
#include "common/text_cipher.h"
#include "platform/forms/constants.h"
#include "platform/vb/convert.h"

namespace qor {
namespace {

constexpr int kPasswordDigestField = 2;

std::string TextOf(const vb::Variant& value) {
  if (value.IsNull()) return "0";
  return value.IsString() ? value.AsString() : vb::CStr(value);
}

bool SystemDatabaseFound() { return !GetLocalSystemDatabasePath().empty(); }

std::optional<StoredLogin> ReadStoredLogin() {
  const vb::Variant rows = ReadSettingsRows();
  if (!rows.IsArray()) return std::nullopt;
  // A digest that is not text becomes an empty string inside a StoredLogin, while nullopt means
  // that the settings gave no rows at all.
  const vb::Variant digest = SettingsRowValue(rows, LoginRow, kPasswordDigestField);
  return StoredLogin{LoginSwitchValue(rows), digest.IsString() ? digest.AsString() : std::string()};
}

// The system mail goes to the safety mailbox only.
ResetMail SendResetCode(const std::string& address) {
  const std::string code = std::to_string(MakeRandomCode());
  // The code is handed back only when the mail went out; a failed mailing returns an empty one.
  if (!SendSystemMail(address, "重置密码" + code)) return {ResetMail::NotSent, {}};
  return {ResetMail::Sent, code};
}

// A dialog of 3960 × 2040 twips; its wrong password closes it before the message says so.
constexpr LoginWindowParts kParts{
    .mode = {240, 210}, .field = {840, 150, 2895, 300}, .hint = {560, 855}, .forgot = {240, 1500, 975, 255},
    .login = {1395, 1440, 975, 375}, .exit = {2625, 1440, 1095, 375}, .exitCaption = "关闭", .attempts = 1,
    .closeBeforeRefusal = true, .refocusAfterMail = false, .maskMailbox = false, .databaseFound = SystemDatabaseFound,
    .readStoredLogin = ReadStoredLogin, .storePassword = StoreLoginPasswordDigest, .mailResetCode = SendResetCode,
    .passed = MarkLoginPassed, .left = nullptr};

}  // namespace

double LoginSwitchValue(const vb::Variant& settingsRows) {
  vb::Variant field = SettingsRowValue(settingsRows, LoginRow, 1);
  return vb::Val(DecryptSettingText(field.IsEmpty() ? std::string("0") : TextOf(field)));
}

bool StoreLoginPasswordDigest(const std::string& password) {
  const std::string digest = LoginWindow::DigestOf(password);
  // An empty digest is turned away before the write, so it cannot replace the stored one.
  if (digest.empty()) return false;
  try {
    // The scope object must live until SetSettingsValue has returned, so it stays in the same
    // block as the write.
    LocalModeScope local;
    return SetSettingsValue(LoginRow, 0, kPasswordDigestField, digest);
  } catch (...) {
    return false;
  }
}

frm_start_login::frm_start_login() : LoginWindow("frm_start_login", kParts) {
  BorderStyle = 3;
  ShowInTaskbar = false;
  SetClientSize(3960, 2040);
  StartUpPosition = forms::vbStartUpScreen;
}

void frm_start_login::Form_QueryUnload(int& cancel, int unloadMode) {
  // An unload asked for by code passes at once; otherwise the window could not close itself while
  // a code is pending.
  if (unloadMode == forms::vbFormCode) return;
  Label7.Caption = "本次忽略，请点击关闭按钮退出";
  if (CodePending()) cancel = 1;
}

void frm_start_login::get_MaiLpassword_start() { MailResetCode(); }

}  // namespace qor

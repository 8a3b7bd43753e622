/*
 * Starts the set-up program and keeps its version stamp. Main goes through a chain of checks, each
 * of which can call EndProgram and return, before it shows a window to work in. The database path
 * found early feeds the settings rows, and the login row of those decides whether the password
 * window comes first.
 */
#include "setup/setup_main.h"

#include "common/program_version.h"
#include "common/registry_access.h"
#include "common/resume_next.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/registry/shell_object.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "setup/excel_manifest.h"
#include "setup/frm_start_login.h"
#include "setup/frm_system_set.h"
#include "setup/pages.h"
#include "setup/program_end.h"
#include "setup/setup_database.h"

namespace qor::setup {
namespace {

// A field shorter than this counts as no password set, and Main then skips the login window.
constexpr long kDigestMinimumLength = 6;

}  // namespace

double SetupVersionStamp() { return ProgramVersionNumber(); }

std::string VersionStampText(double stamp) { return vb::CStr(vb::Variant(stamp)); }

bool InitCommonControlClasses() {
  // The windows of this desktop need no class registration: the call always succeeds.
  return true;
}

// Reads the stamp through the shell object and, when that gives no number, through the registry
// API. For version 4.0 a stored "3.9" is replaced by "4", a stored "4" passes without a write, and
// "4.1" is refused.
bool CheckSetupVersionStamp() {
  const double current = SetupVersionStamp();
  double stored = 1.0;
  const std::string path = std::string(SettingsRegistryKey) + "\\" + std::string(settings_value::qorvision);
  auto shell = reg::WshShell::Create();
  bool read = false;
  if (shell) {
    if (auto value = shell->RegRead(path)) {
      try {
        stored = vb::CDbl(*value);
        read = true;
      } catch (...) {
      }
    }
  }
  if (!read) {
    vb::Variant value = ReadRegistryValue(HKEY_CURRENT_USER, SettingsRegistrySubkey, settings_value::qorvision);
    value = CutAtControlChar(value);
    // A missing stamp becomes 0, which is below the current one, so it takes the path of an older
    // version and is written.
    stored = value.IsEmpty() ? 0 : vb::Val(vb::CStr(value));
  }
  if (stored > current) {
    TimedMsgBox("版本已更新，请关注公众号获取升级程序", "升级提示", forms::vbOKOnly, 2500);
    return false;
  }
  if (stored == current) return true;
  WriteRegistryByRule(HKEY_CURRENT_USER, SettingsRegistrySubkey,
                      {{std::string(settings_value::qorvision), vb::Variant(VersionStampText(current)), REG_SZ},
                       {std::string(settings_value::wpsmbopen), vb::Variant(1L), REG_DWORD},
                       {std::string(settings_value::LoadBehavior), vb::Variant(1L), REG_DWORD}});
  return true;
}

void Main() {
  if (!TakeProgramLock()) {
    EndProgram();
    return;
  }
  ResumeNext([] { InitCommonControlClasses(); });
  std::string path;
  ResumeNext([&] { path = GetSetupDatabasePath(); });
  if (path.empty()) {
    forms::MsgBox("请保持程序完整", forms::vbOKOnly, "Morvel工具箱");
    EndProgram();
    return;
  }
  ResumeNext([] { WriteExcelManifest(); });
  bool stampPassed = true;
  ResumeNext([&] { stampPassed = CheckSetupVersionStamp(); });
  if (!stampPassed) {
    EndProgram();
    return;
  }
  vb::Variant rows;
  ResumeNext([&] { rows = ReadSetupTableRows(path, kSettingsTable); });
  // The array is (field, row), so Count(1) is the number of rows: the table must have exactly
  // five.
  if (!rows.IsArray() || rows.AsArray().Count(1) != 5) {
    forms::MsgBox("操作系统是精简版本，不支持本程序运行，请卸载", forms::vbInformation | forms::vbOKOnly, "卸载提示");
    EndProgram();
    return;
  }
  // An empty switch counts as "0", which never deciphers: the start ends as for any switch that
  // does not decipher.
  std::string stored = SetupRowText(rows, LoginRow, 1, "0");
  if (stored.empty()) stored = "0";
  const std::string loginSwitch = DecryptSettingText(stored);
  // A text that comes back unchanged was not deciphered, and the start ends without a message.
  if (loginSwitch == stored) {
    EndProgram();
    return;
  }
  if (vb::Val(loginSwitch) == 1 && vb::Len(SetupRowText(rows, LoginRow, 2)) >= kDigestMinimumLength) {
    ResumeNext([] { forms::DefaultInstance<frm_start_login>().Show(forms::vbModal); });
    // The login window is modal and may have ended the program; without this test the general page
    // would still open.
    if (ProgramEnded()) return;
  }
  ResumeNext([] { ShowPage(forms::DefaultInstance<Frm_system_set>()); });
}

}  // namespace qor::setup

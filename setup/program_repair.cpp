// The program repair of the set-up centre (Frm_set_center::xtxf): the add-in's registration with
// both hosts, the switches the add-in reads at start, the hosts' lists of disabled add-ins, the
// runtime files in the system's shared folders, and the registration of the add-in library.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/data_paths.h"
#include "common/file_helpers.h"
#include "common/registry_access.h"
#include "common/resume_next.h"
#include "common/settings_file.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "common/timed_msgbox.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/registry/shell_object.h"
#include "platform/system/machine.h"
#include "platform/system/shell.h"
#include "platform/vb/convert.h"
#include "setup/frm_set_center.h"
#include "setup/frm_system_set.h"
#include "setup/registry_keys.h"
#include "setup/setup_database.h"
#include "setup/setup_main.h"

namespace qor::setup {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAddinLibrary = "libQORTools.so";
// The registration command of this desktop: the host program's register entry, as regsvr32 does.
constexpr const char* kRegistrar = "qorhost";
constexpr const char* kDescription = "Morvel工具箱：数据快捷录入、超差提醒、报告生成与打印的Excel插件";

using RepairValue = RegistryEntry;

// Values 1 to 15 of the repair, in their order.
std::vector<RepairValue> RepairValues() {
  // Both paths lie below a root that registration() is given, so the same Excel key path can be
  // written under the current user and under the local machine.
  const std::string wps = "Software\\Kingsoft\\Office\\ET\\Addins\\QORTools.QORTool";
  const std::string excel = "SOFTWARE\\Microsoft\\Office\\Excel\\Addins\\QORTools.QORTool";
  std::vector<RepairValue> values;
  // Four values per call: the three calls below give 12 and the three single entries bring the
  // list to 15. The order is 1 to 4 for the WPS key, 5 for the list entry, 6 to 13 for the two
  // Excel keys, 14 and 15 for the settings key.
  auto registration = [&](std::uint32_t root, const std::string& key) {
    values.push_back({root, key, "FriendlyName", vb::Variant(std::string("Morvel工具箱")), REG_SZ});
    values.push_back({root, key, "Description", vb::Variant(std::string(kDescription)), REG_SZ});
    values.push_back({root, key, "LoadBehavior", vb::Variant(3L), REG_DWORD});
    values.push_back({root, key, "CommandLineSafe", vb::Variant(1L), REG_DWORD});
  };
  registration(HKEY_CURRENT_USER, wps);
  // Here the add-in's name is the value name inside a list key, while registration() has it as the
  // last part of the key path.
  values.push_back({HKEY_CURRENT_USER, "Software\\Kingsoft\\Office\\ET\\AddinsWL", "QORTools.QORTool",
                    vb::Variant(std::string()), REG_SZ});
  registration(HKEY_CURRENT_USER, excel);
  registration(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Office\\Excel\\Addins\\QORTools.QORTool");
  // The stamp is stored 0.1 below this version's, so 4.0 leaves "3.9". CheckSetupVersionStamp then
  // finds an older stamp at the next start and writes the stamp, wpsmbopen and LoadBehavior anew;
  // with an equal stamp it would return without writing.
  values.push_back({HKEY_CURRENT_USER, std::string(SettingsRegistrySubkey), std::string(settings_value::qorvision),
                    vb::Variant(VersionStampText(SetupVersionStamp() - 0.1)), REG_SZ});
  values.push_back({HKEY_CURRENT_USER, std::string(SettingsRegistrySubkey),
                    std::string(settings_value::LoadBehavior), vb::Variant(1L), REG_DWORD});
  return values;
}

// The trailing backslash matters: the shell object's RegDelete takes a path that ends in one as a
// key and any other path as a value.
std::vector<std::string> DisabledItemsKeys() {
  std::vector<std::string> keys;
  for (const char* version : {"11.0", "12.0", "14.0", "15.0", "16.0", "17.0", "18.0", "19.0", "20.0", "21.0"})
    keys.push_back(std::string("Software\\Microsoft\\Office\\") + version + "\\Excel\\Resiliency\\DisabledItems\\");
  return keys;
}

// Text goes through Val, which reads a leading number ("12abc" gives 12), and other types through
// CDbl. Empty, Null and a failed conversion give 0, so a caller cannot tell a missing value from a
// stored 0.
double NumberOf(const vb::Variant& value) {
  try {
    if (value.IsEmpty() || value.IsNull()) return 0;
    return value.IsString() ? vb::Val(value.AsString()) : vb::CDbl(value);
  } catch (...) {
    return 0;
  }
}

// Gives nothing back, so a registration that fails has no influence on the closing message of
// xtxf.
void StartRegistration(const fs::path& file) {
  sys::RunProgram({(fs::path(ProgramFolder()) / kRegistrar).string(), "--register", file.string()},
                  sys::WindowStyle::MinimizedFocus);
}

// One destination folder with its files. The flag beside a file name decides only whether its
// registration is started; copying is tried for either setting.
struct RuntimeGroup {
  fs::path destination;
  // False makes xtxf skip the whole group, so no shared folder is created where the system has
  // none.
  bool processed;
  std::vector<std::pair<std::string, bool>> files;  // name, registered
};

// The shared runtime files the add-in and its windows use on the Windows hosts; a program folder
// that holds none of them copies and registers nothing.
std::vector<RuntimeGroup> RuntimeGroups(Frm_set_center& window) {
  // With an error_code, is_directory answers false instead of throwing. That matters because xtxf
  // calls this function outside ResumeNext.
  std::error_code ec;
  const fs::path common = window.GetPathEnviro(43);
  // When common is empty these two paths turn relative, which is why both groups below also test
  // common.empty() before they count as processed.
  const fs::path ado = common / "System" / "ado";
  const fs::path designer = common / "designer";
  const fs::path wow64 = sys::SpecialFolder("Windows") / "SysWOW64";
  // On 64-bit Windows the 32-bit libraries live in SysWOW64; where that folder is missing, the
  // system folder takes its place.
  const fs::path shared = fs::is_directory(wow64, ec) ? wow64 : sys::SpecialFolder("System");
  return {
      {ado, !common.empty() && fs::is_directory(ado, ec), {{"msadox.dll", true}, {"msado15.dll", true}}},
      {designer, !common.empty() && fs::is_directory(designer, ec), {{"MSADDNDR.DLL", true}, {"MSADDNDR.OLB", true}}},
      {shared, true, {{"scrrun.dll", true}, {"cdosys.dll", true}, {"jmail.dll", true}, {"UdPdf32.ocx", false}}},
  };
}

}  // namespace

// Runs the repair from registry to database to files. Steps wrapped in ResumeNext fail on their
// own and let the later ones go on; just two results, registryWritten and toolboxStored, reach the
// closing message.
void Frm_set_center::xtxf() {
  const std::string path = GetSetupDatabasePath();
  // Without a whole database the repair stops here, before anything has been changed.
  if (path.empty()) return;
  const fs::path program = ProgramFolder();
  ResumeNext([] { AccessIniFile("delpart", SettingsFile(), "Serial", "manifest", ""); });
  // The settings key has to exist before the values go out, since the API route writes only into
  // existing keys and values 14 and 15 belong there.
  ResumeNext([] { CreateRegistryKey(HKEY_CURRENT_USER, SettingsRegistrySubkey); });

  // Values 1 to 15: through the shell object, and through the registry API when any write failed
  // or safecheck cannot be read yet.
  const std::vector<RepairValue> values = RepairValues();
  auto shell = reg::WshShell::Create();
  const bool shellWroteAll = WriteEntriesByShell(values);
  std::optional<vb::Variant> safecheck;
  if (shell) safecheck = shell->RegRead(std::string(SettingsRegistryKey) + "\\" + std::string(settings_value::safecheck));
  double n = safecheck ? NumberOf(*safecheck) : 0;
  bool apiWroteAll = false;
  // An unreadable safecheck is enough to enter here even when the shell wrote everything; the
  // second pass then just sets the same values again.
  if (!shellWroteAll || !safecheck) {
    apiWroteAll = WriteEntriesByApi(values);
    vb::Variant read = ReadRegistryValue(HKEY_CURRENT_USER, SettingsRegistrySubkey, settings_value::safecheck);
    n = NumberOf(CutAtControlChar(read));
  }
  // One route has to succeed as a whole. Two partial passes count as a failure even if together
  // they covered all 15 values.
  const bool registryWritten = shellWroteAll || apiWroteAll;

  ResumeNext([] {
    auto& page = forms::DefaultInstance<Frm_system_set>();
    page.Load();
    page.Check1(0).Value = forms::vbChecked;
  });
  bool toolboxStored = false;
  // The flag is assigned only when the call returns, so an error leaves it false and the closing
  // message reports an incomplete repair.
  ResumeNext([&] { toolboxStored = SetSetupSettingsValue(LoginRow, 0, 4, CipherText("1", "write")); });

  // The database decides over the registry for safecheck. With n = 0 from the registry and a login
  // field that deciphers to "1", s is 1 and 1 is written as a REG_DWORD; when both agree nothing
  // is written.
  ResumeNext([&] {
    vb::Variant rows = ReadSetupTableRows(path, kSettingsTable);
    if (!rows.IsArray()) return;
    std::string stored = SetupRowText(rows, LoginRow, 1, "0");
    double s = vb::Val(DecryptSettingText(stored.empty() ? std::string("0") : stored));
    if (s == n) return;
    n = s;
    vb::Variant value(static_cast<long>(n));
    if (!shell || !shell->RegWrite(std::string(SettingsRegistryKey) + "\\" + std::string(settings_value::safecheck),
                                   value, "REG_DWORD"))
      WriteRegistryValue(HKEY_CURRENT_USER, SettingsRegistrySubkey, settings_value::safecheck, value, REG_DWORD);
  });

  ResumeNext([&] {
    // Starts false without a shell object. One failed deletion also sends all ten keys through the
    // API route, whose results are ignored, so keys already gone do not matter.
    bool deletedAll = shell.has_value();
    for (const std::string& key : DisabledItemsKeys())
      if (!shell || !shell->RegDelete("HKEY_CURRENT_USER\\" + key)) deletedAll = false;
    if (!deletedAll)
      for (const std::string& key : DisabledItemsKeys()) DeleteRegistryKey(HKEY_CURRENT_USER, key);
  });

  forms::MsgBox("接下来将注册控件，杀毒软件提示请选择允许程序操作", forms::vbOKOnly, "Morvel工具箱");

  for (const RuntimeGroup& group : RuntimeGroups(*this)) {
    if (!group.processed) continue;
    for (const auto& file : group.files) {
      const std::string& name = file.first;
      const bool registered = file.second;
      // The fence is set per file, so an error with one file leaves the rest of the group to be
      // handled.
      ResumeNext([&] {
        const fs::path source = program / name;
        const fs::path destination = group.destination / name;
        std::error_code ec;
        // A file already in the shared folder is never overwritten. Registration depends on the
        // program folder holding the file, not on a copy having been made, so an existing shared
        // file is registered again.
        if (!FileExists(destination) && FileExists(source)) fs::copy_file(source, destination, ec);
        if (FileExists(source) && registered) StartRegistration(destination);
      });
    }
  }
  ResumeNext([&] { StartRegistration(program / kAddinLibrary); });

  // The safecheck alignment, the disabled lists, the copies and the registrations do not count
  // here.
  const bool complete = registryWritten && toolboxStored;
  const std::string first = complete ? "修复成功，请重新设置参数，还不能正常使用请关闭Excel文件后再次修复："
                                     : "修复未完成，部分设置未能写入，请关闭Excel文件后再次修复：";
  TimedMsgBox(first + "\r\r" + "1：关闭Excel文件，退出杀毒软件后重新修复" + "\r\r" + "2：暂不支持64位Excel程序" + "\r\r" +
                  "3：有疑问可运行检测位数命令判断" + "\r\r" + "多次修复不能使用请卸载重新安装或与作者联系",
              "Morvel工具箱", forms::vbOKOnly, 5000);
}

}  // namespace qor::setup

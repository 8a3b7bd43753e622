/*
 * Makes one pass from the registry to a manifest file on disk and leaves at the first condition
 * that is not met. The registry gives a folder and a version, recorded values may override either,
 * and the two then pick the file to look at and the text to put there. The helpers turn missing or
 * unconvertible registry values into an empty text or 0, so the pass has just those two cases to
 * test.
 */
#include "setup/excel_manifest.h"

#include <filesystem>

#include "common/file_helpers.h"
#include "common/manifest_file.h"
#include "common/manifest_texts.h"
#include "common/registry_access.h"
#include "common/settings_file.h"
#include "platform/registry/shell_object.h"
#include "platform/vb/convert.h"
#include "platform/vb/cp936.h"
#include "platform/vb/strings.h"

namespace qor::setup {
namespace fs = std::filesystem;
namespace {

constexpr const char* kExcelAppPath =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\EXCEL.EXE\\Path";

std::string TextOf(const vb::Variant& value) {
  if (value.IsEmpty() || value.IsNull()) return {};
  try {
    return vb::CStr(value);
  } catch (...) {
    return {};
  }
}

int ShortOf(const vb::Variant& value) {
  try {
    return value.IsEmpty() || value.IsNull() ? 0 : vb::CInt(value);
  } catch (...) {
    return 0;
  }
}

// The host version a folder names in its last folder name ("…/Office16/" gives 16).
int VersionOfFolder(const std::string& folder) {
  // The trailing slash leaves an empty last part, so the name is the one before it:
  // "/opt/Office16/" splits into "", "opt", "Office16" and "". Without that slash the parent
  // folder's name would be read instead.
  std::vector<std::string> parts = vb::Split(folder, "/");
  if (parts.size() < 2) return 0;
  std::string last = vb::Replace(parts[parts.size() - 2], "Office", "");
  double number = vb::Val(last);
  // The range is tested on the double, because casting one that does not fit an int is undefined.
  return number >= -32768 && number <= 32767 ? static_cast<int>(number) : 0;
}

}  // namespace

void WriteExcelManifest() {
  try {
    auto shell = reg::WshShell::Create();
    if (!shell) return;
    std::string folder = TextOf(shell->RegRead(kExcelAppPath).value_or(vb::Variant()));
    CutAtControlChar(folder);
    if (folder.empty()) return;
    int version = VersionOfFolder(folder);

    // What the add-in recorded when the host loaded it: shell first, the registry API for both when
    // either read fails.
    auto shellVersion = shell->RegRead(std::string(SettingsRegistryKey) + "\\" + std::string(settings_value::XLVersion));
    auto shellPath = shell->RegRead(std::string(SettingsRegistryKey) + "\\" + std::string(settings_value::pathget));
    int recordedVersion = 0;
    std::string recordedPath;
    if (shellVersion && shellPath) {
      recordedVersion = ShortOf(*shellVersion);
      recordedPath = TextOf(*shellPath);
    } else {
      vb::Variant v = ReadRegistryValue(HKEY_CURRENT_USER, SettingsRegistrySubkey, settings_value::XLVersion);
      vb::Variant p = ReadRegistryValue(HKEY_CURRENT_USER, SettingsRegistrySubkey, settings_value::pathget);
      recordedVersion = ShortOf(CutAtControlChar(v));
      recordedPath = TextOf(CutAtControlChar(p));
    }
    if (!recordedPath.empty()) {
      if (recordedPath.back() != '/') recordedPath += '/';
      folder = recordedPath;
    }
    // Folder and version are overridden separately: a recorded 16 wins over the folder's number,
    // while 11, or the 0 of a failed read, keeps it even when the folder was replaced above.
    if (recordedVersion > 11) version = recordedVersion;

    fs::path manifest = fs::path(folder) / kManifestFileName;
    if (!FileExists(manifest)) return;
    std::string bytes;
    if (!ReadManifestFile(manifest, bytes)) return;
    if (HasCommonControlsLine(vb::FromCp936(bytes))) return;
    auto resource = ManifestResourceForVersion(version);
    if (!resource) return;
    if (!ReplaceManifestFile(manifest, vb::ToCp936(ManifestText(*resource)))) return;
    AccessIniFile("write", SettingsFile(), "Serial", "manifest", "no");
  } catch (...) {
    // The manifest is the host's; nothing of this check concerns the user.
  }
}

}  // namespace qor::setup

#include "common/data_paths.h"

#include <filesystem>
#include <system_error>

#include "common/file_helpers.h"
#include "common/registry_access.h"
#include "common/runtime_state.h"
#include "common/text_cipher.h"
#include "platform/db/compact.h"
#include "platform/system/machine.h"

namespace qor {
namespace fs = std::filesystem;
namespace {

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// The whole-file test of a system database: it exists, opens and passes the integrity check.
std::string WholeSystemDatabase(const std::string& path) { return db::IsWholeDatabase(path) ? path : std::string(); }

std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The file name in the data folder when that file exists; the folder is taken as GetDataFolder gives it.
std::string FileInDataFolder(const char* name) {
  const std::string folder = GetDataFolder();
  if (folder.empty()) return {};
  const std::string path = WithSeparator(folder) + name;
  return FileExists(path) ? path : std::string();
}

}  // namespace

std::string WithSeparator(const std::string& folder) {
  if (!folder.empty() && folder.back() == '/') return folder;
  return folder + "/";
}

std::string ProgramFolder() { return WithSeparator(sys::ProgramFolder().string()); }

std::string NetworkDataFolder() {
  vb::Variant stored = ReadSettingsRegistryValue(settings_value::pathIntel);
  if (!stored.IsString()) return {};
  const std::string text = Trim(stored.AsString());
  if (text.empty()) return {};
  const std::string folder = DecryptSettingText(text);
  // A value that does not decipher comes back unchanged: it is no network folder.
  if (folder == text || !FolderExists(folder)) return {};
  return folder;
}

std::string GetLocalSystemDatabasePath() {
  auto& state = RuntimeState();
  if (!state.LocalSystemDatabasePath.empty()) return state.LocalSystemDatabasePath;
  state.LocalSystemDatabasePath = WholeSystemDatabase(ProgramFolder() + kSystemDatabaseName);
  return state.LocalSystemDatabasePath;
}

std::string GetDataFolder() {
  auto& state = RuntimeState();
  if (!state.DataFolderPath.empty()) return state.DataFolderPath;
  state.DataFolderPath = state.NetworkModeOn ? NetworkDataFolder() : ProgramFolder();
  return state.DataFolderPath;
}

std::string GetSystemDatabasePath() {
  auto& state = RuntimeState();
  if (!state.SystemDatabasePath.empty()) return state.SystemDatabasePath;
  if (!state.NetworkModeOn) {
    state.SystemDatabasePath = GetLocalSystemDatabasePath();
  } else {
    const std::string folder = GetDataFolder();
    if (folder.empty()) return {};
    state.SystemDatabasePath = WholeSystemDatabase(WithSeparator(folder) + kSystemDatabaseName);
  }
  return state.SystemDatabasePath;
}

std::string GetRecordDatabasePath() {
  auto& state = RuntimeState();
  if (!state.RecordDatabasePath.empty()) return state.RecordDatabasePath;
  if (state.NetworkModeOn) {
    state.RecordDatabasePath = FileInDataFolder(kRecordDatabaseName);
  } else {
    const std::string path = ProgramFolder() + kRecordDatabaseName;
    state.RecordDatabasePath = FileExists(path) ? path : std::string();
  }
  return state.RecordDatabasePath;
}

std::string GetSettingsFilePath() {
  if (RuntimeState().NetworkModeOn) return FileInDataFolder(kSettingsFileName);
  const std::string path = ProgramFolder() + kSettingsFileName;
  return FileExists(path) ? path : std::string();
}

}  // namespace qor

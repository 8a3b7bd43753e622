#include "common/data_paths.h"
#include "common/data_paths_own_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "common/db_access_open.h"
#include "common/file_helpers.h"
#include "common/registry_access.h"
#include "common/runtime_state.h"
#include "common/text_cipher.h"
#include "platform/db/compact.h"
#include "platform/db/error.h"
#include "platform/system/machine.h"

namespace qor {
namespace fs = std::filesystem;
namespace {

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// What identifies one state of a file: its device and inode (a file put in its place has others),
// its size, its modification and change times to the nanosecond (any write, truncation or change
// of its attributes moves the change time on), and its database header, whose change counter every
// committed transaction moves on even while the file times stand still.
struct FileState {
  std::array<unsigned char, 100> header{};
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const FileState& o) const {
    return header == o.header && device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
  // A database whose changes all reach the file itself: with a write-ahead log (format versions 2 in
  // bytes 18 and 19) committed changes wait in a second file, which the state does not cover.
  bool WritesInPlace() const { return header[18] == 1 && header[19] == 1; }
  // The change counter of the database header (bytes 24 to 27, most significant first).
  std::uint32_t ChangeCounter() const {
    return std::uint32_t{header[24]} << 24 | std::uint32_t{header[25]} << 16 | std::uint32_t{header[26]} << 8 |
           header[27];
  }
};

bool ReadFileState(const std::string& path, FileState& state) {
  // Not blocking: something other than a file (a pipe) must not hold the lookup up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  state = {};
  const bool read =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::pread(fd, state.header.data(), state.header.size(), 0) >= 0;
  ::close(fd);
  if (!read) return false;
  state.device = st.st_dev;
  state.inode = st.st_ino;
  state.size = st.st_size;
  state.modified = st.st_mtim;
  state.changed = st.st_ctim;
  return true;
}

// File times come from a clock that may lag the real time by a tick: a file changed within this
// span before a check began could be changed again after it and keep the same times.
constexpr auto kSettledAge = std::chrono::milliseconds(100);

bool SettledBefore(const FileState& state, std::chrono::system_clock::time_point checkStart) {
  const auto changed = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(state.changed.tv_sec) + std::chrono::nanoseconds(state.changed.tv_nsec)));
  return changed + kSettledAge < checkStart;
}

// System databases found whole, each with the state it was in then.
struct KnownWholeFiles {
  std::mutex lock;
  std::map<std::string, FileState> files;
};

KnownWholeFiles& KnownWhole() {
  static KnownWholeFiles known;
  return known;
}

void Forget(const std::string& path) {
  KnownWholeFiles& known = KnownWhole();
  const std::lock_guard guard(known.lock);
  known.files.erase(path);
}

bool IsKnownWhole(const std::string& path, const FileState& state) {
  KnownWholeFiles& known = KnownWhole();
  const std::lock_guard guard(known.lock);
  const auto it = known.files.find(path);
  if (it != known.files.end() && it->second == state) return true;
  if (it != known.files.end()) known.files.erase(it);
  return false;
}

void RememberWhole(const std::string& path, const FileState& state) {
  KnownWholeFiles& known = KnownWhole();
  const std::lock_guard guard(known.lock);
  known.files[path] = state;
}

// The integrity check itself, on the held connection of the file when one is alive, so that a run
// that goes on to read or write the file opens it once.
bool PassesIntegrityCheck(const std::string& path) {
  try {
    db::Connection own;
    return db::IsWholeDatabase(OpenDatabase(path, "", own));
  } catch (const db::Error&) {
    return false;
  }
}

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

OwnWriteToSystemDatabase::OwnWriteToSystemDatabase(std::string path) : path_(std::move(path)) {
  FileState before;
  knownWhole_ = ReadFileState(path_, before) && IsKnownWhole(path_, before);
  device_ = before.device;
  inode_ = before.inode;
  changeCounter_ = before.ChangeCounter();
}

void OwnWriteToSystemDatabase::Committed() {
  if (!knownWhole_) return;
  // Kept only when this write is the one transaction committed since the known state: the same file,
  // its change counter moved on by exactly one.
  FileState now;
  if (ReadFileState(path_, now) && now.WritesInPlace() && now.device == device_ && now.inode == inode_ &&
      now.ChangeCounter() == changeCounter_ + 1)
    RememberWhole(path_, now);
}

// The whole-file test of a system database. A file that passed is not checked again while it stays
// in the state it was checked in. That state is remembered only when it had settled before the
// check began and did not change during it, so any change made after the check began shows in the
// state.
std::string WholeSystemDatabase(const std::string& path) {
  const auto checkStart = std::chrono::system_clock::now();
  FileState before;
  if (!ReadFileState(path, before)) {
    Forget(path);
    return {};
  }
  if (IsKnownWhole(path, before)) return path;
  if (!PassesIntegrityCheck(path)) return {};
  FileState after;
  if (before.WritesInPlace() && ReadFileState(path, after) && after == before && SettledBefore(before, checkStart))
    RememberWhole(path, before);
  return path;
}

std::string WithSeparator(const std::string& folder) {
  if (!folder.empty() && folder.back() == '/') return folder;
  return folder + "/";
}

std::string ProgramFolder() { return WithSeparator(sys::ProgramFolder().string()); }

std::string StoredNetworkDataFolder() {
  vb::Variant stored = ReadSettingsRegistryValue(settings_value::pathIntel);
  if (!stored.IsString()) return {};
  const std::string text = Trim(stored.AsString());
  if (text.empty()) return {};
  const std::string folder = DecryptSettingText(text);
  // A value that does not decipher comes back unchanged: it is no network folder.
  return folder == text ? std::string() : folder;
}

std::string NetworkDataFolder() {
  const std::string folder = StoredNetworkDataFolder();
  return FolderExists(folder) ? folder : std::string();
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
  // A record database deleted since (by the initialisation, or by hand) is forgotten, so that the
  // record store writes a new one when it next needs it.
  if (!state.RecordDatabasePath.empty() && FileExists(state.RecordDatabasePath)) return state.RecordDatabasePath;
  state.RecordDatabasePath.clear();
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

#include "platform/registry/hive_file.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/value_codec.h"
#include "platform/system/filelock.h"
#include "platform/system/files.h"
#include "platform/system/machine.h"

namespace reg {
namespace fs = std::filesystem;
namespace {

fs::path RegistryFolder() {
  fs::path folder = sys::MachineFolder() / "registry";
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder;
}

// Keeps a copy of a damaged hive file beside it, once, and says so on the error stream.
void SetAsideDamaged(const fs::path& file) {
  fs::path copy = file;
  copy += ".damaged";
  std::error_code ec;
  if (fs::exists(copy, ec)) return;
  fs::copy_file(file, copy, ec);
  std::cerr << "registry: " << file.string() << " is damaged; it reads as empty and is not "
            << "written until repaired or removed (copy kept as " << copy.string() << ")\n";
}

// A new machine's user hive knows where the user's desktop is, as the shell's folder list does.
void SeedNewUserHive(Hive& hive) {
  HiveKey& key = hive.CreateKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
  key.values.push_back(HiveValue{"Desktop", REG_SZ, EncodeSz(sys::SpecialFolder("Desktop").string())});
}

// Says once per file, on the error stream, why a hive is not read.
void ReportOversized(const fs::path& file) {
  static std::mutex guard;
  static std::set<std::string> reported;
  const std::lock_guard<std::mutex> lock(guard);
  if (!reported.insert(file.string()).second) return;
  std::cerr << "registry: " << file.string() << " is larger than " << (kMaxHiveFileSize >> 20)
            << " MB; it reads as empty and is not written until repaired or removed\n";
}

}  // namespace

fs::path HiveFilePath(std::uint32_t root) {
  return RegistryFolder() / (std::string(RootName(root)) + ".hive");
}

LoadedHive LoadHive(std::uint32_t root) {
  fs::path file = HiveFilePath(root);
  std::error_code ec;
  if (fs::file_size(file, ec) > kMaxHiveFileSize && !ec) {
    // Nothing to keep a copy of: the file itself is never written while it is this large.
    ReportOversized(file);
    return {Hive(), true};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // No file yet is an empty hive; a file that is there but cannot be read must not be replaced.
    bool unreadable = fs::exists(file, ec) || ec;
    Hive fresh;
    if (!unreadable && root == HKEY_CURRENT_USER) SeedNewUserHive(fresh);
    return {std::move(fresh), unreadable};
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (auto hive = Hive::Parse(text)) return {std::move(*hive), false};
  SetAsideDamaged(file);
  return {Hive(), true};
}

long UpdateHive(std::uint32_t root, const std::function<long(Hive&)>& change) {
  fs::path file = HiveFilePath(root);
  fs::path lockFile = file;
  lockFile += ".lock";
  const sys::WaitingLock lock(lockFile, sys::LockTarget::LockFile);
  LoadedHive loaded = LoadHive(root);
  if (loaded.damaged) return ERROR_REGISTRY_CORRUPT;
  // The hive as read, in the form it would be written: a change that gives the same text leaves
  // the file (and its time) alone, however many callers store a value that is already there.
  const std::string before = loaded.hive.Serialize();
  long rc = change(loaded.hive);
  if (rc != ERROR_SUCCESS) return rc;
  std::string after = loaded.hive.Serialize();
  if (after == before) return ERROR_SUCCESS;
  std::error_code ec;
  return sys::WriteFileAtomically(file, after, ec) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

}  // namespace reg

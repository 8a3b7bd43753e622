// The hive files under <machine folder>/registry/: one per root ("HKEY_CURRENT_USER.hive").
// A hive is read anew for every call and written whole, atomically, for every change, under a
// lock that serialises the writers of all processes. A damaged file reads as an empty hive and is
// never replaced: writes to it are refused, and a copy is kept beside it ("….hive.damaged") for
// whoever repairs it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/registry/hive.h"

namespace reg {

std::filesystem::path HiveFilePath(std::uint32_t root);

// A hive holds a few kilobytes and is read whole for every call; a file larger than this is taken
// for a damaged one (it reads as empty and is never written).
inline constexpr std::uintmax_t kMaxHiveFileSize = std::uintmax_t{16} << 20;

struct LoadedHive {
  Hive hive;
  bool damaged = false;
};

LoadedHive LoadHive(std::uint32_t root);

// Runs change on the current hive under the writers' lock. When change returns ERROR_SUCCESS and
// the hive's keys or values differ from what was read, the hive is written back; a change that
// leaves every key and value as it was writes nothing (a file still in an older format stays as it
// is until a real change). Returns change's result, ERROR_REGISTRY_CORRUPT for a damaged hive
// (change is not run) or ERROR_CANTWRITE when the file could not be written.
long UpdateHive(std::uint32_t root, const std::function<long(Hive&)>& change);

}  // namespace reg

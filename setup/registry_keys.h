// Registry work of the set-up program beyond the settings key: deleting a key, and writing a group
// of values under several keys the way every group is written (the shell object first; when any
// write failed, the whole group again through the registry API, which writes only into keys that
// exist).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/variant.h"

namespace qor::setup {

// Opens root\subkeyPath, deletes it (only a key without subkeys goes) and closes it; the results are
// not looked at, nothing is reported.
void DeleteRegistryKey(std::uint32_t root, std::string_view subkeyPath);

struct RegistryEntry {
  std::uint32_t root;
  std::string key;   // below the root
  std::string name;  // the value's name
  vb::Variant value;
  long type;         // REG_SZ or REG_DWORD of registry_access.h
};

// Each returns true when it wrote every value (the shell route: false when the shell object is
// unavailable).
bool WriteEntriesByShell(const std::vector<RegistryEntry>& entries);
bool WriteEntriesByApi(const std::vector<RegistryEntry>& entries);
// The shell route, then the API route when any write failed; true when one route wrote them all.
bool WriteRegistryGroup(const std::vector<RegistryEntry>& entries);

}  // namespace qor::setup

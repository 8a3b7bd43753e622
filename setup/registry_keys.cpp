/*
 * Writes groups of registry values by two routes and deletes single keys. WriteRegistryGroup ends
 * after the shell route if that wrote everything, and otherwise hands the unchanged group to the
 * API route, whose answer is then the result.
 */
#include "setup/registry_keys.h"

#include "common/registry_access.h"
#include "platform/registry/registry.h"
#include "platform/registry/shell_object.h"

namespace qor::setup {

void DeleteRegistryKey(std::uint32_t root, std::string_view subkeyPath) {
  reg::Key key;
  reg::OpenKey(root, subkeyPath, key);
  reg::DeleteKey(root, subkeyPath);
  reg::CloseKey(key);
}

bool WriteEntriesByShell(const std::vector<RegistryEntry>& entries) {
  auto shell = reg::WshShell::Create();
  if (!shell) return false;
  bool all = true;
  // A failed write only clears the flag; the entries after it are still tried.
  for (const RegistryEntry& e : entries) {
    std::string path = std::string(reg::RootName(e.root)) + "\\" + e.key + "\\" + e.name;
    if (!shell->RegWrite(path, e.value, e.type == REG_SZ ? "REG_SZ" : "REG_DWORD")) all = false;
  }
  return all;
}

bool WriteEntriesByApi(const std::vector<RegistryEntry>& entries) {
  bool all = true;
  // A result of 0 counts as written.
  for (const RegistryEntry& e : entries)
    if (WriteRegistryValue(e.root, e.key, e.name, e.value, e.type) != 0) all = false;
  return all;
}

bool WriteRegistryGroup(const std::vector<RegistryEntry>& entries) {
  if (WriteEntriesByShell(entries)) return true;
  return WriteEntriesByApi(entries);
}

}  // namespace qor::setup

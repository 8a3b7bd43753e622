/*
 * Carries out the registry calls on the hive files. An open Key is only a root number and a path,
 * so nothing stays loaded or locked between calls: readers load the hive and look the path up
 * again, writers hand UpdateHive a lambda that changes the hive in memory. This is why a key that
 * was opened can later turn out to be deleted. Subkey paths from callers are normalized first,
 * since Hive looks them up as given.
 */
#include "platform/registry/registry.h"

#include "platform/registry/hive_file.h"

namespace reg {
namespace {

bool IsKnownRoot(std::uint32_t root) { return root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE; }

// Runs a change on the open key's entry of its hive.
long ChangeKey(const Key& key, const std::function<long(HiveKey&)>& change) {
  if (!key.IsOpen()) return ERROR_INVALID_HANDLE;
  return UpdateHive(key.Root(), [&](Hive& hive) {
    HiveKey* entry = hive.FindKey(key.Path());
    return entry == nullptr ? ERROR_KEY_DELETED : change(*entry);
  });
}

}  // namespace

long OpenKey(std::uint32_t root, std::string_view subkey, Key& key) {
  key = Key();
  if (!IsKnownRoot(root)) return ERROR_INVALID_HANDLE;
  std::string path = NormalizeKeyPath(subkey);
  LoadedHive loaded = LoadHive(root);
  HiveKey* entry = loaded.hive.FindKey(path);
  if (entry == nullptr) return ERROR_FILE_NOT_FOUND;
  key.root_ = root;
  // Taken from the entry and not from subkey, so the key carries the spelling it was created with:
  // opening "software" may give "Software".
  key.path_ = entry->path;
  return ERROR_SUCCESS;
}

long CreateKey(std::uint32_t root, std::string_view subkey, Key& key, bool* created) {
  key = Key();
  if (created != nullptr) *created = false;
  if (!IsKnownRoot(root)) return ERROR_INVALID_HANDLE;
  std::string path = NormalizeKeyPath(subkey);
  // The hive lives only inside UpdateHive, so the path is copied out of it here.
  std::string actual;
  bool isNew = false;
  long rc = UpdateHive(root, [&](Hive& hive) {
    actual = hive.CreateKey(path, &isNew).path;
    return ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  // The key opens only after the hive was stored; a failed write leaves it closed and created
  // false.
  key.root_ = root;
  key.path_ = actual;
  if (created != nullptr) *created = isNew;
  return ERROR_SUCCESS;
}

void CloseKey(Key& key) { key = Key(); }

long DeleteKey(std::uint32_t root, std::string_view subkey) {
  if (!IsKnownRoot(root)) return ERROR_INVALID_HANDLE;
  std::string path = NormalizeKeyPath(subkey);
  if (path.empty()) return ERROR_ACCESS_DENIED;
  return UpdateHive(root, [&](Hive& hive) {
    // RemoveKey gives false both for a missing key and for one with subkeys, so the missing one is
    // told apart first.
    if (hive.FindKey(path) == nullptr) return ERROR_FILE_NOT_FOUND;
    if (!hive.RemoveKey(path)) return ERROR_ACCESS_DENIED;  // it has subkeys
    return ERROR_SUCCESS;
  });
}

long QueryValue(const Key& key, std::string_view name, std::uint32_t* type, std::string* data) {
  if (!key.IsOpen()) return ERROR_INVALID_HANDLE;
  LoadedHive loaded = LoadHive(key.Root());
  HiveKey* entry = loaded.hive.FindKey(key.Path());
  if (entry == nullptr) return ERROR_KEY_DELETED;
  HiveValue* value = entry->FindValue(name);
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  // The outs are touched only on success; after an error they hold what the caller put there.
  if (type != nullptr) *type = value->type;
  if (data != nullptr) *data = value->data;
  return ERROR_SUCCESS;
}

long SetValue(const Key& key, std::string_view name, std::uint32_t type, std::string_view data) {
  return ChangeKey(key, [&](HiveKey& entry) {
    // An existing value keeps its place and the spelling of its name. Storing the same type and
    // data again leaves the hive's text unchanged, so the file is not written.
    if (HiveValue* value = entry.FindValue(name)) {
      value->type = type;
      value->data = std::string(data);
    } else {
      entry.values.push_back({std::string(name), type, std::string(data)});
    }
    return ERROR_SUCCESS;
  });
}

long DeleteValue(const Key& key, std::string_view name) {
  return ChangeKey(key, [&](HiveKey& entry) {
    HiveValue* value = entry.FindValue(name);
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    // FindValue returns a pointer into this vector, so its distance from data() is the index to
    // erase.
    entry.values.erase(entry.values.begin() + (value - entry.values.data()));
    return ERROR_SUCCESS;
  });
}

long EnumSubkeys(const Key& key, std::vector<std::string>& names) {
  names.clear();
  if (!key.IsOpen()) return ERROR_INVALID_HANDLE;
  LoadedHive loaded = LoadHive(key.Root());
  if (loaded.hive.FindKey(key.Path()) == nullptr) return ERROR_KEY_DELETED;
  // The names come sorted by their folded form, while EnumValues gives them in the order they are
  // stored.
  names = loaded.hive.SubkeyNames(key.Path());
  return ERROR_SUCCESS;
}

long EnumValues(const Key& key, std::vector<std::string>& names) {
  names.clear();
  if (!key.IsOpen()) return ERROR_INVALID_HANDLE;
  LoadedHive loaded = LoadHive(key.Root());
  HiveKey* entry = loaded.hive.FindKey(key.Path());
  if (entry == nullptr) return ERROR_KEY_DELETED;
  for (const auto& v : entry->values) names.push_back(v.name);
  return ERROR_SUCCESS;
}

std::optional<std::uint32_t> RootFromName(std::string_view name) {
  std::string folded = FoldName(name);
  if (folded == "hkey_current_user" || folded == "hkcu") return HKEY_CURRENT_USER;
  if (folded == "hkey_local_machine" || folded == "hklm") return HKEY_LOCAL_MACHINE;
  return std::nullopt;
}

// Gives the long form only, which also names the hive file; an unknown root gives an empty view.
std::string_view RootName(std::uint32_t root) {
  switch (root) {
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    default: return {};
  }
}

}  // namespace reg

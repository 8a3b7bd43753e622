// The machine's registry, kept in files under the machine folder: the hives HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE, each a tree of keys holding named values of a type (REG_SZ, REG_DWORD,
// REG_BINARY, …) with their raw bytes. Key and value names match without regard to letter case.
// Calls return the registry's result codes (0 = success) and never throw; every call reads the
// hive file anew and every change is written to it at once, so two programs see each other's
// writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reg {

// Predefined root keys, as 32-bit numbers.
inline constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;

// Value types.
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

// Result codes.
inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;     // no such key or value
inline constexpr long ERROR_ACCESS_DENIED = 5;      // e.g. deleting a key that has subkeys
inline constexpr long ERROR_INVALID_HANDLE = 6;     // a key that is not open, an unknown root
inline constexpr long ERROR_INVALID_DATA = 13;
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_CANTWRITE = 1013;       // the hive file could not be written
inline constexpr long ERROR_REGISTRY_CORRUPT = 1015;// the hive file is damaged: writes are refused
inline constexpr long ERROR_KEY_DELETED = 1018;     // the open key has been deleted since

// An open key: a root and the path of the key below it.
class Key {
 public:
  Key() = default;
  bool IsOpen() const { return root_ != 0; }
  std::uint32_t Root() const { return root_; }
  const std::string& Path() const { return path_; }

 private:
  friend long OpenKey(std::uint32_t, std::string_view, Key&);
  friend long CreateKey(std::uint32_t, std::string_view, Key&, bool*);
  friend void CloseKey(Key&);
  std::uint32_t root_ = 0;
  std::string path_;
};

// Opens an existing key ("" is the root itself); the key stays closed on failure.
long OpenKey(std::uint32_t root, std::string_view subkey, Key& key);
// Opens the key, creating it and every missing key above it; created tells whether it was new.
long CreateKey(std::uint32_t root, std::string_view subkey, Key& key, bool* created = nullptr);
void CloseKey(Key& key);
// Deletes a key that has no subkeys, with its values.
long DeleteKey(std::uint32_t root, std::string_view subkey);

// The type and the raw bytes of a value ("" is the key's default value); either out may be null.
long QueryValue(const Key& key, std::string_view name, std::uint32_t* type, std::string* data);
long SetValue(const Key& key, std::string_view name, std::uint32_t type, std::string_view data);
long DeleteValue(const Key& key, std::string_view name);

// Names of the key's direct subkeys and of its values, in the letter case they were created with.
long EnumSubkeys(const Key& key, std::vector<std::string>& names);
long EnumValues(const Key& key, std::vector<std::string>& names);

// "HKEY_CURRENT_USER" / "HKCU", "HKEY_LOCAL_MACHINE" / "HKLM" (any letter case) and back.
std::optional<std::uint32_t> RootFromName(std::string_view name);
std::string_view RootName(std::uint32_t root);

}  // namespace reg

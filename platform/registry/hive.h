// One hive in memory: its keys by path ("" is the root key, always there), each with its values,
// and the hive's file format.
//
// File format (text, one record a line):
//   QORREG 2 <length of the body in bytes> <CRC-32 of the body, 8 hex digits>
//   K<TAB><key path>                        a key; the values below it belong to it
//   V<TAB><value name><TAB><type><TAB><data as hex>
// Key paths use "\" between names; names are UTF-8 with "%", TAB, CR, LF and other control
// characters written as %XX. The data of text values (REG_SZ, REG_EXPAND_SZ) is UTF-8, in memory as
// in the file. Format 1, written before, is the same but for its text data, which is code page 936:
// it is read as such (each text value as it was written) and written as format 2 at the next change.
// A file whose header, length, checksum or records do not fit is damaged and does not parse.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reg {

struct HiveValue {
  std::string name;
  std::uint32_t type = 0;
  std::string data;
};

struct HiveKey {
  std::string path;  // as created: "Software\QORTools"
  std::vector<HiveValue> values;

  HiveValue* FindValue(std::string_view name);
};

class Hive {
 public:
  Hive();

  HiveKey* FindKey(std::string_view path);
  // The key, created with every missing key above it.
  HiveKey& CreateKey(std::string_view path, bool* created = nullptr);
  // Removes a key without subkeys; false when it is missing or has subkeys (see HasSubkeys).
  bool RemoveKey(std::string_view path);
  bool HasSubkeys(std::string_view path) const;
  // Names of the direct subkeys of path.
  std::vector<std::string> SubkeyNames(std::string_view path) const;

  std::string Serialize() const;
  static std::optional<Hive> Parse(std::string_view file);

 private:
  std::map<std::string, HiveKey> keys_;  // by path folded to lower case
};

// A path with its names joined by single "\" (empty names dropped): "\A\\B\" gives "A\B".
std::string NormalizeKeyPath(std::string_view path);
// Names compare without regard to letter case (A–Z), as the registry does.
std::string FoldName(std::string_view name);

}  // namespace reg

/*
 * Registry values travel over two routes here: the ByRule functions try the shell object first and
 * fall back to routines that open a key, work on it and close it again. Those routines leave
 * conversion between Variants and stored bytes to WriteOpenKeyValue and ReadOpenKeyValue, which
 * need a key opened by their caller. The Settings functions at the end only fix root and subkey
 * and pass the rest on. No state is kept between calls, so each one opens its key or creates its
 * shell object anew.
 */
#include "common/registry_access.h"

#include <cstdint>

#include "platform/registry/hive.h"
#include "platform/registry/shell_object.h"
#include "platform/registry/value_codec.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

struct SettingsValueInfo {
  std::string_view name;
  long type;
};

// A settings_value name needs its row here as well, or SettingsValueType answers 0 for it.
constexpr SettingsValueInfo kSettingsValues[] = {
    {settings_value::XLVersion, REG_DWORD},      {settings_value::pathget, REG_SZ},
    {settings_value::LoadBehavior, REG_DWORD},   {settings_value::qorvision, REG_SZ},
    {settings_value::safecheck, REG_DWORD},      {settings_value::wpsmbopen, REG_DWORD},
    {settings_value::wordsqlopen, REG_DWORD},    {settings_value::Excelopencheck, REG_DWORD},
    {settings_value::inputColourcheck, REG_SZ},  {settings_value::movelistchk, REG_SZ},
    {settings_value::favoritespath, REG_SZ},     {settings_value::pathIntel, REG_SZ},
    {settings_value::QORid, REG_DWORD},         {settings_value::spentcode, REG_SZ},
    {settings_value::resetmails, REG_SZ},
};

// The full path the shell object takes: "HKEY_CURRENT_USER\QORTools\Excelopencheck".
std::string ShellPath(std::uint32_t root, std::string_view subkey, std::string_view valueName) {
  return std::string(reg::RootName(root)) + "\\" + std::string(subkey) + "\\" + std::string(valueName);
}

// Only REG_DWORD is told apart; whatever else is passed goes to the shell object as text.
std::string_view ShellTypeName(long type) { return type == REG_DWORD ? "REG_DWORD" : "REG_SZ"; }

}  // namespace

long SettingsValueType(std::string_view valueName) {
  for (const auto& v : kSettingsValues)
    if (reg::FoldName(v.name) == reg::FoldName(valueName)) return v.type;
  return 0;
}

vb::Variant ReadRegistryValue(std::uint32_t root, std::string_view subkey, std::string_view valueName) {
  reg::Key key;
  reg::OpenKey(root, subkey, key);  // a missing key leaves the read below failing quietly
  vb::Variant value;
  // The result code can be dropped because value starts Empty and stays so when the read fails,
  // which is how ReadRegistryByRule recognises a missing value.
  ReadOpenKeyValue(key, valueName, value);
  reg::CloseKey(key);
  return value;
}

long WriteRegistryValue(std::uint32_t root, std::string_view subkey, std::string_view valueName,
                        const vb::Variant& value, long type) {
  reg::Key key;
  reg::OpenKey(root, subkey, key);  // never created here
  // The result is held across CloseKey so that the caller gets the outcome of the write.
  long rc = WriteOpenKeyValue(key, valueName, type, value);
  reg::CloseKey(key);
  return rc;
}

void DeleteRegistryValue(std::uint32_t root, std::string_view subkey, std::string_view valueName) {
  reg::Key key;
  reg::OpenKey(root, subkey, key);
  reg::DeleteValue(key, valueName);
  reg::CloseKey(key);
}

// The API write route opens keys without creating them, so a key that may be absent has to be made
// here first. A failure is not returned.
void CreateRegistryKey(std::uint32_t root, std::string_view subkeyPath) {
  reg::Key key;
  reg::CreateKey(root, subkeyPath, key);
  reg::CloseKey(key);
}

// Conversion is finished before SetValue is called, so a value that cannot be converted leaves the
// stored one untouched. A negative number keeps its 32 bits: -1 is stored as FFFFFFFF and
// ReadOpenKeyValue turns it back into -1.
long WriteOpenKeyValue(const reg::Key& key, std::string_view valueName, long type, const vb::Variant& value) {
  std::string data;
  try {
    if (type == REG_SZ)
      data = reg::EncodeSz(vb::CStr(value));
    else if (type == REG_DWORD)
      data = reg::EncodeDword(static_cast<std::uint32_t>(static_cast<std::int32_t>(vb::CLng(value))));
    else
      return 0;
  } catch (const vb::RuntimeError&) {
    return reg::ERROR_INVALID_DATA;  // the value does not convert: nothing is written
  }
  return reg::SetValue(key, valueName, static_cast<std::uint32_t>(type), data);
}

long ReadOpenKeyValue(const reg::Key& key, std::string_view valueName, vb::Variant& value) {
  // First the type and the size of the data, then the data itself.
  std::uint32_t type = 0;
  long rc = reg::QueryValue(key, valueName, &type, nullptr);
  if (rc != reg::ERROR_SUCCESS) return rc;
  std::string data;
  if (type == reg::REG_SZ) {
    rc = reg::QueryValue(key, valueName, nullptr, &data);
    if (rc != reg::ERROR_SUCCESS) {
      // A text lost between the two queries resets value to Empty, whereas a number that fails
      // below leaves value as the caller passed it.
      value = vb::Variant();
      return rc;
    }
    // As many characters as the data has bytes: the text, its NUL and, for characters of more
    // than one byte, NULs making up the difference.
    std::string text = data;
    long chars = vb::Len(text);
    // Four bytes that count as two characters get two NULs appended; with single-byte characters
    // alone the counts agree and nothing is added.
    if (chars < static_cast<long>(data.size())) text.append(data.size() - chars, '\0');
    value = vb::Variant(std::move(text));
    return rc;
  }
  if (type == reg::REG_DWORD) {
    rc = reg::QueryValue(key, valueName, nullptr, &data);
    if (rc == reg::ERROR_SUCCESS) {
      if (auto number = reg::DecodeDword(data))
        value = vb::Variant(static_cast<std::int32_t>(*number));
      else
        rc = reg::ERROR_INVALID_DATA;
    }
    return rc;
  }
  return -1;
}

std::string CutAtControlChar(std::string& text) {
  // The length 4 is needed because the set contains a NUL: without it the view would end there and
  // CR would not be searched for.
  std::size_t cut = text.find_first_of(std::string_view("\n\t\0\r", 4));
  if (cut != std::string::npos) text.erase(cut);
  return text;
}

vb::Variant CutAtControlChar(vb::Variant& value) {
  if (value.IsString()) {
    std::string text = value.AsString();
    value = vb::Variant(CutAtControlChar(text));
  }
  return value;
}

vb::Variant ReadRegistryByRule(std::uint32_t root, std::string_view subkey, std::string_view valueName,
                               const vb::Variant& defaultValue) {
  if (auto shell = reg::WshShell::Create())
    if (auto value = shell->RegRead(ShellPath(root, subkey, valueName))) return *value;
  vb::Variant value = ReadRegistryValue(root, subkey, valueName);
  // Empty is tested before the cut, so a stored text holding just its NUL comes back as an empty
  // text, not as defaultValue.
  return value.IsEmpty() ? defaultValue : CutAtControlChar(value);
}

bool WriteRegistryByRule(std::uint32_t root, std::string_view subkey, const std::vector<RegistryWrite>& values) {
  bool allWritten = false;
  if (auto shell = reg::WshShell::Create()) {
    allWritten = true;
    // A failed write does not end the loop. If the second of three fails, the first and third are
    // still written, and then all three are written again below. Nothing is rolled back, so false
    // can leave some values changed.
    for (const auto& v : values)
      if (!shell->RegWrite(ShellPath(root, subkey, v.valueName), v.value, ShellTypeName(v.type)))
        allWritten = false;
  }
  if (allWritten) return true;
  allWritten = true;
  for (const auto& v : values)
    if (WriteRegistryValue(root, subkey, v.valueName, v.value, v.type) != 0) allWritten = false;
  return allWritten;
}

void DeleteRegistryByRule(std::uint32_t root, std::string_view subkey, std::string_view valueName) {
  if (auto shell = reg::WshShell::Create())
    if (shell->RegDelete(ShellPath(root, subkey, valueName))) return;
  DeleteRegistryValue(root, subkey, valueName);
}

vb::Variant ReadSettingsRegistryValue(std::string_view valueName, const vb::Variant& defaultValue) {
  return ReadRegistryByRule(HKEY_CURRENT_USER, SettingsRegistrySubkey, valueName, defaultValue);
}

// The type is taken from the caller and not checked against SettingsValueType.
bool WriteSettingsRegistryValue(std::string_view valueName, const vb::Variant& value, long type) {
  return WriteSettingsRegistryValues({{std::string(valueName), value, type}});
}

bool WriteSettingsRegistryValues(const std::vector<RegistryWrite>& values) {
  return WriteRegistryByRule(HKEY_CURRENT_USER, SettingsRegistrySubkey, values);
}

void DeleteSettingsRegistryValue(std::string_view valueName) {
  DeleteRegistryByRule(HKEY_CURRENT_USER, SettingsRegistrySubkey, valueName);
}

}  // namespace qor

// The settings key HKEY_CURRENT_USER\QORTools and the way every value of it is read, written and
// deleted: through the script host's shell object first and, when that fails, through the
// registry-API routines below with the same key, value name, value and type; when both fail the
// caller keeps its default. The set-up program uses the same routines for the hosts' keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/vb/variant.h"

namespace qor {

// Root keys as 32-bit numbers, the predefined handles of the registry API.
inline constexpr std::uint32_t HKEY_CURRENT_USER = reg::HKEY_CURRENT_USER;
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = reg::HKEY_LOCAL_MACHINE;

// Types of WriteRegistryValue / WriteOpenKeyValue.
inline constexpr long REG_SZ = 1;
inline constexpr long REG_DWORD = 4;

// The settings key: for the shell object and for the API routines.
inline constexpr std::string_view SettingsRegistryKey = "HKEY_CURRENT_USER\\QORTools";
inline constexpr std::string_view SettingsRegistrySubkey = "QORTools";

// The values of the settings key and their types.
namespace settings_value {
inline constexpr std::string_view XLVersion = "XLVersion";            // REG_DWORD host version
inline constexpr std::string_view pathget = "pathget";                // REG_SZ host folder
inline constexpr std::string_view LoadBehavior = "LoadBehavior";      // REG_DWORD toolbox enabled
inline constexpr std::string_view qorvision = "qorvision";            // REG_SZ version stamp
inline constexpr std::string_view safecheck = "safecheck";            // REG_DWORD set-up program only
inline constexpr std::string_view wpsmbopen = "wpsmbopen";            // REG_DWORD blank workbook in WPS
inline constexpr std::string_view wordsqlopen = "wordsqlopen";        // REG_DWORD mail-merge prompt off
inline constexpr std::string_view Excelopencheck = "Excelopencheck";  // REG_DWORD ValidationOn
inline constexpr std::string_view inputColourcheck = "inputColourcheck";  // REG_SZ ToleranceAlertFlags
inline constexpr std::string_view movelistchk = "movelistchk";        // REG_SZ DynamicListFlags
inline constexpr std::string_view favoritespath = "favoritespath";    // REG_SZ favourites folder
inline constexpr std::string_view pathIntel = "pathIntel";            // REG_SZ enciphered NetworkDataFolder
inline constexpr std::string_view QORid = "QORid";                    // REG_DWORD set-up request number
inline constexpr std::string_view spentcode = "spentcode";            // REG_SZ digest of a code ended unreplaced
inline constexpr std::string_view resetmails = "resetmails";          // REG_SZ "count|serial" of reset codes mailed
}  // namespace settings_value

// The registry type of a value of the settings key (REG_SZ or REG_DWORD); 0 for a name that is
// not one of them.
long SettingsValueType(std::string_view valueName);

// --- The registry-API routines -------------------------------------------------------------

// Opens root\subkey, reads the value with ReadOpenKeyValue and closes the key: the text (still
// holding its terminating NUL, see CutAtControlChar), the 32-bit number, or Empty when the key or
// the value is missing or the value has another type.
vb::Variant ReadRegistryValue(std::uint32_t root, std::string_view subkey, std::string_view valueName);
// Opens root\subkey (it is not created), writes with WriteOpenKeyValue and closes the key;
// returns the registry result, 0 on success.
long WriteRegistryValue(std::uint32_t root, std::string_view subkey, std::string_view valueName,
                        const vb::Variant& value, long type);
void DeleteRegistryValue(std::uint32_t root, std::string_view subkey, std::string_view valueName);
// Creates the key with every missing key above it; an existing key stays as it is.
void CreateRegistryKey(std::uint32_t root, std::string_view subkeyPath);
// type 1: the value as text, stored losslessly, followed by one NUL (REG_SZ); type 4: the value as a
// 32-bit number (REG_DWORD, four bytes); any other type writes nothing and returns 0.
long WriteOpenKeyValue(const reg::Key& key, std::string_view valueName, long type, const vb::Variant& value);
// Reads a REG_SZ or REG_DWORD value into value; returns the result of the last registry call,
// -1 for a value of another type (value unchanged).
long ReadOpenKeyValue(const reg::Key& key, std::string_view valueName, vb::Variant& value);
// The text before its first LF, TAB, NUL or CR; text itself is cut the same way.
std::string CutAtControlChar(std::string& text);
// For a Variant read by ReadRegistryValue: a text is cut, any other value comes back as it is.
vb::Variant CutAtControlChar(vb::Variant& value);

// --- The access rule ------------------------------------------------------------------------

// The shell object's read of "<root name>\<subkey>\<value name>"; when that fails,
// ReadRegistryValue cut by CutAtControlChar; defaultValue when both fail.
vb::Variant ReadRegistryByRule(std::uint32_t root, std::string_view subkey, std::string_view valueName,
                               const vb::Variant& defaultValue = vb::Variant());

struct RegistryWrite {
  std::string valueName;
  vb::Variant value;
  long type = REG_SZ;  // REG_SZ or REG_DWORD
};
// Writes the values in order through the shell object (which creates a missing key); when the
// object is unavailable or any write failed, writes them all again with WriteRegistryValue.
// True when one route wrote them all.
bool WriteRegistryByRule(std::uint32_t root, std::string_view subkey, const std::vector<RegistryWrite>& values);
// Deletes the value through the shell object, else with DeleteRegistryValue.
void DeleteRegistryByRule(std::uint32_t root, std::string_view subkey, std::string_view valueName);

// The same for the values of the settings key.
// A value that neither route can read gives defaultValue.
vb::Variant ReadSettingsRegistryValue(std::string_view valueName, const vb::Variant& defaultValue = vb::Variant());
bool WriteSettingsRegistryValue(std::string_view valueName, const vb::Variant& value, long type);
bool WriteSettingsRegistryValues(const std::vector<RegistryWrite>& values);
void DeleteSettingsRegistryValue(std::string_view valueName);

}  // namespace qor

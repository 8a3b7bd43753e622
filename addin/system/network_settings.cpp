/*
 * Reads and writes the network tab's two settings, the rights flags in a settings row and the
 * folder in the registry, deciphering on the way in and enciphering on the way out.
 */
#include "addin/system/network_settings.h"

#include "common/registry_access.h"
#include "common/runtime_state.h"
#include "common/settings_rows.h"
#include "common/text_cipher.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

namespace qor {

StoredNetworkFlags ReadNetworkRightsFlags() {
  StoredNetworkFlags stored;
  const vb::Variant rows = ReadSettingsRows();
  if (!rows.IsArray()) return stored;
  // Set before the flags are examined, so that absent or malformed flags stay distinguishable from
  // unreadable rows.
  stored.rowsRead = true;
  const vb::Variant field = SettingsRowValue(rows, NetworkRightsRow, 3);
  const std::string text = field.IsNull() || field.IsEmpty() ? std::string() : vb::CStr(field);
  const std::string flags = DecryptSettingText(text);
  // Callers index positions 0 to 5 unchecked, so "10010" is dropped, not passed on.
  if (vb::Len(flags) == 6) stored.flags = flags;
  return stored;
}

bool WriteNetworkRightsFlags(const std::string& flags) {
  LocalModeScope local;
  try {
    return SetSettingsValue(NetworkRightsRow, 0, 3, CipherText(flags, "write"));
  } catch (...) {
    return false;
  }
}

std::string ReadStoredNetworkFolder() {
  vb::Variant value = ReadSettingsRegistryValue(settings_value::pathIntel);
  if (!value.IsString()) return {};
  std::string stored = value.AsString();
  CutAtControlChar(stored);
  const std::string folder = DecryptSettingText(stored);
  // Text that comes back unchanged counts as not deciphered and gives an empty folder.
  return folder != stored ? folder : std::string();
}

bool SaveNetworkFolder(const std::string& folder) {
  if (folder.empty()) return false;
  return WriteSettingsRegistryValue(settings_value::pathIntel, CipherTextLossless(folder), REG_SZ);
}

void DeleteStoredNetworkFolder() { DeleteSettingsRegistryValue(settings_value::pathIntel); }

}  // namespace qor

// This computer's network-mode settings: the six rights flags in row 7 of the program folder's
// settings rows and the network data folder in the registry value pathIntel, both enciphered.
#pragma once

#include <string>

namespace qor {

// The default flags: role "本机", only "查询" granted.
inline constexpr const char* kDefaultNetworkFlags = "100100";

struct StoredNetworkFlags {
  bool rowsRead = false;  // the settings rows of the program folder could be read
  std::string flags;      // the deciphered flags when they are six characters, else empty
};

// The flags of the program folder's row 7, field 3.
StoredNetworkFlags ReadNetworkRightsFlags();
// Writes the flags, enciphered, into the program folder's row 7 (added when missing), whatever the
// mode. True when stored.
bool WriteNetworkRightsFlags(const std::string& flags);

// The deciphered folder of pathIntel; empty when it is missing or does not decipher.
std::string ReadStoredNetworkFolder();
// Stores the folder enciphered in pathIntel; an empty folder stores nothing (and gives False).
bool SaveNetworkFolder(const std::string& folder);
void DeleteStoredNetworkFolder();

}  // namespace qor

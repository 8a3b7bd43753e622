// The string table of the host manifests: the application manifest text for each host version.
#pragma once

#include <optional>
#include <string>

namespace qor {

// Resource numbers of the manifest texts by host version: 12 → 1007, 14 → 1010, 15 → 1013,
// 16 → 1016, 17 → 1019; nothing for any other version.
std::optional<int> ManifestResourceForVersion(int version);
// The text stored under a resource number (CR LF line ends, nothing after the closing tag); empty
// for an unknown number.
std::string ManifestText(int resource);

// What marks a manifest that already declares the Common Controls version 6 dependency.
inline constexpr const char* kCommonControlsToken = "publicKeyToken=\"6595b64144ccf1df\"";

}  // namespace qor

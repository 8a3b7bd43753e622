// Listing a folder as the Windows directory calls do: entries whose names match a wildcard pattern
// ("*" any run of characters, "?" one character, letter case ignored), without the dot entries and
// without hidden (dot) entries, sorted by name with letter case ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sys {

// name matches the pattern ("*.xls*", "?.csv"), letter case ignored.
bool WildcardMatch(std::string_view name, std::string_view pattern);

// The names in folder that match pattern: files only, or files and folders (a symbolic link to a
// folder counts as neither). A folder that cannot be read lists nothing.
std::vector<std::string> ListFolder(const std::string& folder, std::string_view pattern,
                                    bool includeFolders = false);

}  // namespace sys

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

// One entry of a folder listing: its name, and whether it is a folder of its own.
struct FolderEntry {
  std::string name;
  bool isFolder = false;
};

// The entries of folder whose names match pattern, sorted as ListFolder sorts them: files only, or
// files and folders (a symbolic link to a folder counts as neither). The kind of an entry comes from
// the listing itself; only a symbolic link is looked at again, to see whether it leads to a file (and
// an entry whose kind the file system does not tell, to learn it).
std::vector<FolderEntry> ListFolderEntries(const std::string& folder, std::string_view pattern,
                                           bool includeFolders = false);

// The names in folder that match pattern: files only, or files and folders (a symbolic link to a
// folder counts as neither). A folder that cannot be read lists nothing.
std::vector<std::string> ListFolder(const std::string& folder, std::string_view pattern,
                                    bool includeFolders = false);

}  // namespace sys

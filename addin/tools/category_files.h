// The files a run of the template fill saves into its folder, one per category, settled before
// anything is filled: the person's files are replaced only when asked, and files marked read-only
// are left as they are.
#pragma once

#include <string>
#include <vector>

namespace qor::tools {

// The file of a category in the save folder (which ends in a separator).
std::string CategoryFilePath(const std::string& folder, const std::string& category);

// Takes out of categories those whose file in folder is marked read-only (the person is told once
// which files are kept), then asks once, naming them, whether to replace the files of the categories
// left that exist already (anything of that name, a link too); No takes those categories out and
// their files stay as they are.
void SettleCategoryFiles(const std::string& folder, std::vector<std::string>& categories);

}  // namespace qor::tools

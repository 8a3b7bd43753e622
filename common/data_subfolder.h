// Subfolders of the data folder that commands keep their files in ("录入模板", "输出模板").
#pragma once

#include <string_view>

namespace qor {

// Makes sure the folder name exists inside parent (a path that ends in a separator), creating it
// (one level: parent must exist) when it is missing. Needs the input right; False when that is
// withheld or the folder cannot be created, which the user is told.
bool EnsureDataSubfolder(std::string_view name, std::string_view parent);

}  // namespace qor

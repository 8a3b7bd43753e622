// The host's custom lists (what a fill series or a sort order follows): its built-in lists of
// weekday and month names in English and Chinese, the heavenly stems and the earthly branches,
// followed by the user's own lists, kept in the machine folder as customlists.txt, one list a line,
// its items separated by ",".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace xl {

std::filesystem::path CustomListFile();
// Every list in order: the built-in ones, then the user's (empty lines left out).
std::vector<std::vector<std::string>> CustomLists();

}  // namespace xl

// LIKE patterns that match a text literally: its % and _ (and the escape character \) are escaped,
// for statements written with ESCAPE '\'.
#pragma once

#include <string>

namespace qor {

// "%" + the escaped text + "%": the values that contain the text.
std::string ContainsPattern(const std::string& text);

}  // namespace qor

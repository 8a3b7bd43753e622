// The program's order of texts, in which formulas compare them ("="ä"<"b"" is TRUE), sort them and
// look them up: the host's collation (letters with their accents after the plain letter, digits and
// signs before letters, Chinese characters after the other scripts by pinyin), letter case and
// width aside.
#pragma once

#include <string>
#include <string_view>

namespace xl::formula {

// -1, 0 or 1 as text a comes before, with or after text b (both UTF-8).
int CompareTexts(std::string_view a, std::string_view b);

// A key of a text for finding the texts equal to it: two texts have the same key exactly when
// CompareTexts finds them equal.
std::string TextKey(std::string_view text);

}  // namespace xl::formula

// The host's wildcards in text criteria (COUNTIF), in SEARCH and in Range.Find: "*" stands for any
// run of characters, "?" for one character, and "~" takes the character after it as it is ("~*",
// "~?", "~~"); a "~" at the end stands for itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xl::formula {

struct WildPart {
  enum Kind { Char, One, Any } kind = Char;
  char32_t ch = 0;
};
using WildPattern = std::vector<WildPart>;

WildPattern ReadWildcards(std::u32string_view pattern);

// The code points of a UTF-8 text, case-folded when fold is set, as the matchers take them.
std::u32string WildText(std::string_view text, bool fold = true);

// Whether the pattern covers the whole text.
bool WildMatch(std::u32string_view text, const WildPattern& pattern);

// Where the first match of the pattern starts, at or after position from (0-based); npos when
// there is none. Takes at most text × pattern steps.
std::size_t WildFind(std::u32string_view text, const WildPattern& pattern, std::size_t from);

}  // namespace xl::formula

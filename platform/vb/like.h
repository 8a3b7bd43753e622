// VB's Like operator.
#pragma once

#include <string_view>

#include "platform/vb/compare.h"

namespace vb {

// text Like pattern: "?" one character, "*" any run of characters, "#" one digit 0-9, "[abc]" and
// "[a-z]" one character of the list, "[!abc]" one character not in it; "[*]", "[?]", "[#]" match the
// character itself. Characters are compared one code point at a time; Binary compare is case-sensitive,
// Text compare ignores the case of letters. A malformed pattern (an unclosed "[") raises 93.
bool Like(std::string_view text, std::string_view pattern,
          CompareMethod compare = CompareMethod::Binary);

}  // namespace vb

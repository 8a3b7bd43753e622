// The initials of a text as the pinyin initials fill writes them: the first letter of the pinyin of
// each Chinese character, Latin letters in upper case, digits as they are; blanks are dropped.
#pragma once

#include <string>
#include <string_view>

namespace qor {

// Characters are compared in Chinese pinyin order (ICU's "zh" collation), ignoring case and width:
// a character takes the letter of the first boundary character of the fixed boundary string that
// compares above it. A Chinese character not below the last boundary gives "Z"; any other
// character without a letter adds nothing. Empty when nothing is left once blanks are removed.
std::string PinyinInitials(std::string_view text);

}  // namespace qor

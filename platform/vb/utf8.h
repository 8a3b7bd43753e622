// Reading and writing UTF-8 one code point at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vb {

// The code point starting at byte pos of s; pos moves past it. A malformed byte is read as itself
// (one byte, its value as the code point) so that no text is lost.
char32_t NextCodePoint(std::string_view s, std::size_t& pos);
// The length of the well-formed UTF-8 sequence at byte pos of s (1 to 4); 0 when the bytes there are
// none: a stray continuation byte, a sequence cut short, an overlong form, a surrogate, or a code
// point beyond U+10FFFF (text of another code page read as UTF-8).
std::size_t WellFormedLength(std::string_view s, std::size_t pos);
// The UTF-8 bytes of a code point.
std::string Utf8Of(char32_t cp);
// The length of a text in UTF-16 units, as the spreadsheet program measures a name: a character
// beyond the basic plane (an emoji, "𠮷") counts two.
std::size_t Utf16Length(std::string_view s);
// The text's first characters that fit in units UTF-16 units; a character of two units is kept whole
// or not at all.
std::string Utf16Left(std::string_view s, std::size_t units);
// The case-folded code point of every comparison that ignores letter case (Text compare, criteria,
// lookups, SEARCH): Unicode's simple case folding, so that "É" and "é", "Ω" and "ω" are one.
char32_t FoldCase(char32_t cp);
// The code point in lower or upper case, by Unicode's simple (one to one) mappings: every letter that
// has a case, in every script ("É" → "é", "Σ" → "σ", "И" → "и"); any other code point as it is.
char32_t LowerCase(char32_t cp);
char32_t UpperCase(char32_t cp);

}  // namespace vb

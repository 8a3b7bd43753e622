// VB's string functions over UTF-8 text. Lengths and positions count characters (code points), not
// bytes, and positions are 1-based as in VB.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/compare.h"
#include "platform/vb/variant.h"

namespace vb {

// Len: the number of characters.
long Len(std::string_view s);
// LenB: the number of bytes the text takes in code page 936 (two for a Chinese character).
long LenB(std::string_view s);

// Left/Right: the first/last n characters (all of them when n ≥ Len); n < 0 raises 5.
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);
// Mid: from character start (1-based) on, length characters or, when length is negative (omitted), the
// rest. start < 1 raises 5; a start past the end gives "".
std::string Mid(std::string_view s, long start, long length = -1);

// InStr: the position of the first find in s at or after start, 0 when there is none. An empty find
// gives start (when start ≤ Len(s) + 1). start < 1 raises 5.
long InStr(long start, std::string_view s, std::string_view find,
           CompareMethod compare = CompareMethod::Binary);
long InStr(std::string_view s, std::string_view find);
// InStrRev: the position of the last find that ends at or before start (-1: the end of s).
long InStrRev(std::string_view s, std::string_view find, long start = -1,
              CompareMethod compare = CompareMethod::Binary);

// Trim, LTrim, RTrim remove blanks (U+0020) only, as VB does; tabs and line breaks stay.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
// The text with the ASCII letters made small (AsciiLower) or capital (AsciiUpper); every other byte,
// those of Chinese characters too, stays. For names, keywords and file endings that compare
// without regard to case.
std::string AsciiLower(std::string_view s);
std::string AsciiUpper(std::string_view s);
// The text without the spaces and tabs around it, as a view into s (settings lines, number texts).
std::string_view TrimBlanks(std::string_view s);

// Split: the parts between the delimiters. An empty text gives no parts; an empty delimiter gives
// the whole text as the one part; limit ≥ 0 stops after that many parts (the last one keeps the rest).
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ", long limit = -1,
                               CompareMethod compare = CompareMethod::Binary);
// Split as VB returns it: a 0-based one-dimensional array of texts (UBound -1 when there are none).
Array SplitArray(std::string_view s, std::string_view delimiter = " ", long limit = -1,
                 CompareMethod compare = CompareMethod::Binary);
// Join: the parts with the delimiter between them. The Array form takes each element's CStr.
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");
std::string Join(const Array& parts, std::string_view delimiter = " ");

// Replace: every find (at most count of them when count ≥ 0) replaced. As in VB, the result starts at
// character start: the characters before it are dropped.
std::string Replace(std::string_view s, std::string_view find, std::string_view replaceWith,
                    long start = 1, long count = -1, CompareMethod compare = CompareMethod::Binary);

// LCase/UCase change the case of every letter that has one, in every script (one character for one);
// other text stays byte for byte.
std::string LCase(std::string_view s);
std::string UCase(std::string_view s);

// Space: n blanks. String: n copies of the first character of ch (or of character code ch).
std::string Space(long n);
std::string String(long n, std::string_view ch);
std::string String(long n, long charCode);
// StrReverse: the characters in reverse order.
std::string StrReverse(std::string_view s);

// Chr: the character of an ANSI (code page 936) code; a double-byte code may be given signed 16-bit
// (Chr(-10544) = "中") or unsigned (Chr(&HD6D0)). ChrW: the character of a Unicode code point.
std::string Chr(long code);
std::string ChrW(long code);
// Asc: the code page 936 code of the first character, a Chinese character as a signed 16-bit value
// (Asc("中") = -10544); a character the code page lacks gives Asc("?") = 63. An empty text raises 5.
int Asc(std::string_view s);
// AscW: the Unicode code point of the first character. An empty text raises 5.
long AscW(std::string_view s);

// Common character constants.
inline constexpr const char* vbCrLf = "\r\n";
inline constexpr const char* vbCr = "\r";
inline constexpr const char* vbLf = "\n";
inline constexpr const char* vbTab = "\t";
inline constexpr const char* vbNullString = "";

// UTF-8 helpers the string functions share: the characters of a text, and the byte offset of
// character index i (0-based; the text's size when i ≥ Len).
std::vector<std::string_view> Characters(std::string_view s);
std::size_t ByteOffset(std::string_view s, long charIndex);

}  // namespace vb

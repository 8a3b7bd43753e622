/*
 * Implements the string functions by walking UTF-8 text one code point at a time, turning
 * character positions into byte offsets where a piece is cut out. Searches run on a decoded copy,
 * folded for Text compare, in which one element stands for one character of the source; a hit
 * there is therefore a character index, which is mapped back to bytes so that results are cut from
 * the original, unfolded text. Code page 936 comes in where characters are counted or named by
 * their ANSI codes. Arguments out of range raise run-time error 5.
 */
#include "platform/vb/strings.h"

#include <algorithm>

#include "platform/vb/convert.h"
#include "platform/vb/cp936.h"
#include "platform/vb/errors.h"
#include "platform/vb/utf8.h"

namespace vb {
namespace {

void RequireNonNegative(long n) {
  if (n < 0) throw RuntimeError(kInvalidProcedureCall);
}

// The folded code points of a text, for Text compare searches.
std::u32string Folded(std::string_view s, CompareMethod compare) {
  // One element per decoded character, folded or not, keeps indexes here equal to character
  // indexes in s, even where the folded letter would take another number of UTF-8 bytes.
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = NextCodePoint(s, i);
    out.push_back(compare == CompareMethod::Text ? FoldCase(c) : c);
  }
  return out;
}

// Character positions (0-based) of every find in s from character `from` on, at most `count`.
std::vector<std::size_t> FindAll(const std::u32string& s, const std::u32string& find, std::size_t from,
                                 long count) {
  std::vector<std::size_t> hits;
  // An empty find would match at the same place again and again, since the search moves on by its
  // length.
  if (find.empty()) return hits;
  // Hits do not overlap: "aa" in "aaa" is found once, at 0. A negative count sets no limit.
  for (std::size_t p = s.find(find, from); p != std::u32string::npos && (count < 0 || static_cast<long>(hits.size()) < count);
       p = s.find(find, p + find.size()))
    hits.push_back(p);
  return hits;
}

// Every letter in the other case; the bytes of everything else, bytes that are no UTF-8 among them,
// as they were.
std::string ChangeCase(std::string_view s, bool upper) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    // A malformed byte decodes to its own value, which may equal the code of a letter: a stray E9
    // would pass for "é" and be rewritten. Such bytes are therefore kept out of the case change.
    const bool wellFormed = WellFormedLength(s, i) != 0;
    const char32_t c = NextCodePoint(s, i);
    const char32_t changed = !wellFormed ? c : upper ? UpperCase(c) : LowerCase(c);
    if (changed == c)
      out += s.substr(start, i - start);
    else
      out += Utf8Of(changed);
  }
  return out;
}

}  // namespace

// The views point into s, so they are valid only as long as its storage is. Joined in order they
// give s again, malformed bytes included.
std::vector<std::string_view> Characters(std::string_view s) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    NextCodePoint(s, i);
    chars.push_back(s.substr(start, i - start));
  }
  return chars;
}

// Stops at the end of s, so the result is a valid argument for substr however large charIndex is;
// zero or a negative index gives 0.
std::size_t ByteOffset(std::string_view s, long charIndex) {
  std::size_t i = 0;
  for (long n = 0; n < charIndex && i < s.size(); ++n) NextCodePoint(s, i);
  return i;
}

long Len(std::string_view s) {
  long n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) NextCodePoint(s, i);
  return n;
}

long LenB(std::string_view s) { return static_cast<long>(ToCp936(s).size()); }

std::string Left(std::string_view s, long n) {
  RequireNonNegative(n);
  return std::string(s.substr(0, ByteOffset(s, n)));
}

std::string Right(std::string_view s, long n) {
  RequireNonNegative(n);
  // The count from the end becomes one from the start: for 2 of 5 characters, the first 3 are
  // skipped.
  const long len = Len(s);
  return n >= len ? std::string(s) : std::string(s.substr(ByteOffset(s, len - n)));
}

std::string Mid(std::string_view s, long start, long length) {
  if (start < 1) throw RuntimeError(kInvalidProcedureCall);
  const std::size_t from = ByteOffset(s, start - 1);
  if (length < 0) return std::string(s.substr(from));
  const std::string_view rest = s.substr(from);
  return std::string(rest.substr(0, ByteOffset(rest, length)));
}

long InStr(long start, std::string_view s, std::string_view find, CompareMethod compare) {
  if (start < 1) throw RuntimeError(kInvalidProcedureCall);
  const std::u32string text = Folded(s, compare);
  // An empty find is found at start itself, up to one place past the end: in "abc" a start of 4
  // gives 4 and 5 gives 0.
  if (find.empty()) return start <= static_cast<long>(text.size()) + 1 ? start : 0;
  if (start > static_cast<long>(text.size())) return 0;
  const std::size_t p = text.find(Folded(find, compare), static_cast<std::size_t>(start - 1));
  return p == std::u32string::npos ? 0 : static_cast<long>(p) + 1;
}

long InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

// Raises 5 for a start of 0 or below -1. An empty find gives start, or 0 when that lies past the
// end.
long InStrRev(std::string_view s, std::string_view find, long start, CompareMethod compare) {
  if (start == 0 || start < -1) throw RuntimeError(kInvalidProcedureCall);
  const std::u32string text = Folded(s, compare);
  const long len = static_cast<long>(text.size());
  if (start == -1) start = len;
  if (find.empty()) return start <= len ? start : 0;
  if (start > len) return 0;
  const std::u32string f = Folded(find, compare);
  // Keeps the unsigned subtraction below from wrapping round to a huge position.
  if (static_cast<long>(f.size()) > start) return 0;
  // rfind limits where a hit begins, so the length of find is taken off to limit where it ends.
  // For "bc" in "abcabc" with start 5, the hit may begin at index 3 at the latest; the one at 4 is
  // passed over and the result is 2.
  const std::size_t p = text.rfind(f, static_cast<std::size_t>(start) - f.size());
  return p == std::u32string::npos ? 0 : static_cast<long>(p) + 1;
}

std::string LTrim(std::string_view s) {
  const std::size_t p = s.find_first_not_of(' ');
  // A text of blanks alone needs its own case, as substr throws for npos.
  return p == std::string_view::npos ? std::string() : std::string(s.substr(p));
}

std::string RTrim(std::string_view s) {
  const std::size_t p = s.find_last_not_of(' ');
  return p == std::string_view::npos ? std::string() : std::string(s.substr(0, p + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

// Works on bytes: those of a multi-byte UTF-8 character are 80 or above and never fall in the
// range of letters tested.
std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter, long limit,
                               CompareMethod compare) {
  std::vector<std::string> parts;
  if (s.empty() || limit == 0) return parts;
  if (delimiter.empty() || limit == 1) {
    parts.emplace_back(s);
    return parts;
  }
  const std::u32string text = Folded(s, compare);
  const std::u32string delim = Folded(delimiter, compare);
  // A limit of n parts allows n - 1 cuts; the part after the last cut keeps any further
  // delimiters.
  const long maxHits = limit < 0 ? -1 : limit - 1;
  std::size_t previous = 0;  // in characters
  std::size_t previousByte = 0;
  for (std::size_t hit : FindAll(text, delim, 0, maxHits)) {
    // Hits are in characters, cuts in bytes. Counting goes on from the previous hit, so the text
    // is not walked from its start each time. For "中,b" the hit at character 1 is byte 3, and the
    // next part begins at byte 4.
    const std::size_t hitByte = previousByte + ByteOffset(s.substr(previousByte), static_cast<long>(hit - previous));
    parts.emplace_back(s.substr(previousByte, hitByte - previousByte));
    // The delimiter is measured in s by its number of characters, since under Text compare its
    // spelling there may differ in case and in byte length.
    previousByte = hitByte + ByteOffset(s.substr(hitByte), static_cast<long>(delim.size()));
    previous = hit + delim.size();
  }
  parts.emplace_back(s.substr(previousByte));
  return parts;
}

Array SplitArray(std::string_view s, std::string_view delimiter, long limit, CompareMethod compare) {
  const std::vector<std::string> parts = Split(s, delimiter, limit, compare);
  // No parts gives the bounds 0 To -1, VB's empty array.
  Array a(0, static_cast<long>(parts.size()) - 1);
  for (std::size_t i = 0; i < parts.size(); ++i) a(static_cast<long>(i)) = Variant(parts[i]);
  return a;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += delimiter;
    out += parts[i];
  }
  return out;
}

std::string Join(const Array& parts, std::string_view delimiter) {
  if (parts.Dimensions() > 1) throw RuntimeError(kInvalidProcedureCall);
  std::vector<std::string> texts;
  for (const Variant& v : parts.Data()) texts.push_back(CStr(v));
  return Join(texts, delimiter);
}

std::string Replace(std::string_view s, std::string_view find, std::string_view replaceWith, long start,
                    long count, CompareMethod compare) {
  if (start < 1 || count < -1) throw RuntimeError(kInvalidProcedureCall);
  // Searching and counting begin at this character, and what precedes it is not part of the
  // result.
  const std::string_view rest = s.substr(ByteOffset(s, start - 1));
  if (find.empty() || count == 0) return std::string(rest);
  const std::u32string text = Folded(rest, compare);
  const std::u32string f = Folded(find, compare);
  std::string out;
  std::size_t previous = 0, previousByte = 0;
  for (std::size_t hit : FindAll(text, f, 0, count)) {
    const std::size_t hitByte = previousByte + ByteOffset(rest.substr(previousByte), static_cast<long>(hit - previous));
    out += rest.substr(previousByte, hitByte - previousByte);
    out += replaceWith;
    // Moves past the text found, not the text put in, so a replacement that contains find is not
    // replaced again.
    previousByte = hitByte + ByteOffset(rest.substr(hitByte), static_cast<long>(f.size()));
    previous = hit + f.size();
  }
  out += rest.substr(previousByte);
  return out;
}

std::string LCase(std::string_view s) { return ChangeCase(s, false); }
std::string UCase(std::string_view s) { return ChangeCase(s, true); }

std::string Space(long n) {
  RequireNonNegative(n);
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::string String(long n, std::string_view ch) {
  // The check must come before reserve, where a negative n would be cast to a huge size.
  RequireNonNegative(n);
  if (ch.empty()) throw RuntimeError(kInvalidProcedureCall);
  const std::string first = Left(ch, 1);
  std::string out;
  out.reserve(first.size() * static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) out += first;
  return out;
}

std::string String(long n, long charCode) { return String(n, Chr(charCode)); }

std::string StrReverse(std::string_view s) {
  std::vector<std::string_view> chars = Characters(s);
  std::reverse(chars.begin(), chars.end());
  std::string out;
  for (auto c : chars) out += c;
  return out;
}

std::string Chr(long code) {
  if (code < -32768 || code > 65535) throw RuntimeError(kInvalidProcedureCall);
  // Masking brings both spellings of a double-byte code together: -10544 and 54992 are both D6D0,
  // sent as lead byte D6 and then D0.
  const auto u = static_cast<unsigned>(code & 0xFFFF);
  if (u < 0x80) return std::string(1, static_cast<char>(u));
  std::string bytes;
  if (u > 0xFF) bytes.push_back(static_cast<char>(u >> 8));
  bytes.push_back(static_cast<char>(u & 0xFF));
  return FromCp936(bytes);
}

std::string ChrW(long code) {
  if (code < -32768 || code > 0x10FFFF) throw RuntimeError(kInvalidProcedureCall);
  // Negative codes are the signed 16-bit form: -1 stands for 65535.
  if (code < 0) code += 65536;
  return Utf8Of(static_cast<char32_t>(code));
}

int Asc(std::string_view s) {
  if (s.empty()) throw RuntimeError(kInvalidProcedureCall);
  const std::string bytes = ToCp936(Left(s, 1));
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  // A single-byte code is returned unsigned, 0 to 255; the two-byte codes below turn negative from
  // 8000 up.
  if (bytes.size() < 2) return b0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((b0 << 8) | static_cast<unsigned char>(bytes[1])));
}

long AscW(std::string_view s) {
  if (s.empty()) throw RuntimeError(kInvalidProcedureCall);
  std::size_t i = 0;
  return static_cast<long>(NextCodePoint(s, i));
}

}  // namespace vb

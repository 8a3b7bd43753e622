/*
 * Decodes, checks, measures and writes UTF-8. Decoding is lenient: a byte that starts no complete
 * sequence counts as one character with the value of that byte, so a loop over damaged text still
 * moves forward and ends. The strict check is separate, for callers that must tell such a byte
 * from a real character. The UTF-16 measures build on the lenient decoder.
 */
#include "platform/vb/utf8.h"

namespace vb {

// pos must be less than s.size(); it is moved past what was read, by at least one byte. For E4 B8
// AD the lead byte gives 4, and six bits from each following byte make 138 and then 4E2D (hex).
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  std::size_t len = 1;
  char32_t cp = b0;
  if (b0 >= 0xF0 && b0 < 0xF8) { len = 4; cp = b0 & 0x07; }
  else if (b0 >= 0xE0) { len = 3; cp = b0 & 0x0F; }
  else if (b0 >= 0xC0) { len = 2; cp = b0 & 0x1F; }
  if (len == 1 || pos + len > s.size()) {
    ++pos;
    return b0;
  }
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return b0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += len;
  return cp;
}

// Returns 0 when no well-formed sequence starts at pos, which must lie inside s. C0, C1 and F5 to
// FF start none, nor does a continuation byte.
std::size_t WellFormedLength(std::string_view s, std::size_t pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) return 1;
  // The second byte's range narrows for the first bytes that would allow overlong forms (E0, F0),
  // surrogates (ED) or code points beyond U+10FFFF (F4).
  std::size_t len = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
  else if (b0 >= 0xE0 && b0 <= 0xEF) len = 3, low = b0 == 0xE0 ? 0xA0 : 0x80, high = b0 == 0xED ? 0x9F : 0xBF;
  else if (b0 >= 0xF0 && b0 <= 0xF4) len = 4, low = b0 == 0xF0 ? 0x90 : 0x80, high = b0 == 0xF4 ? 0x8F : 0xBF;
  if (len == 0 || pos + len > s.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return 0;
  }
  return len;
}

std::size_t Utf16Length(std::string_view s) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < s.size();) units += NextCodePoint(s, pos) > 0xFFFF ? 2 : 1;
  return units;
}

std::string Utf16Left(std::string_view s, std::size_t units) {
  std::size_t pos = 0, used = 0;
  while (pos < s.size()) {
    std::size_t next = pos;
    const std::size_t width = NextCodePoint(s, next) > 0xFFFF ? 2 : 1;
    // A character beyond U+FFFF is taken whole or not at all: one unit of room gives "" for an
    // emoji that needs two.
    if (used + width > units) break;
    used += width;
    pos = next;
  }
  return std::string(s.substr(0, pos));
}

std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

}  // namespace vb

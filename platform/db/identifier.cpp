/*
 * Builds quoted SQL names byte by byte, and checks and compares names by code point.
 */
#include "platform/db/identifier.h"

#include "platform/vb/strings.h"
#include "platform/vb/utf8.h"

namespace db {

std::string QuoteIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    // In UTF-8 no multi-byte character contains this byte, so going byte by byte is enough: a"b
    // becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

bool IsWellFormedName(std::string_view name) {
  if (name.empty() || name.front() == ' ') return false;
  std::size_t pos = 0, count = 0;
  while (pos < name.size()) {
    char32_t cp = vb::NextCodePoint(name, pos);
    ++count;
    if (cp < 0x20 || cp == 0x7F) return false;
    if (cp == '.' || cp == '!' || cp == '`' || cp == '[' || cp == ']' || cp == '"') return false;
  }
  // Code points count here, not bytes: 64 three-byte characters, 192 bytes, still pass.
  return count <= 64;
}

bool SameName(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (vb::FoldCase(vb::NextCodePoint(a, i)) != vb::FoldCase(vb::NextCodePoint(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

std::string TrimBlanks(std::string_view s) { return std::string(vb::TrimBlanks(s)); }

}  // namespace db

/*
 * Reduces a list entry to a bare address and separately tests a typed address against a stricter
 * form. The two public functions share no state and do not call each other, so a text that the
 * first one returns has not passed the second one's rules.
 */
#include "common/mail_address.h"

#include <algorithm>
#include <cctype>

#include "platform/vb/strings.h"

namespace qor {

namespace {

// Byte offset of the character with the given index (from 0), or the text's size.
std::size_t OffsetOfCharacter(std::string_view text, std::size_t index) {
  // Steps over whole UTF-8 characters by skipping continuation bytes (10xxxxxx): for "张三<", index
  // 2 gives offset 6, not 2.
  std::size_t offset = 0;
  for (std::size_t seen = 0; offset < text.size() && seen < index; ++seen) {
    ++offset;
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
  }
  return offset;
}

bool IsAddressPart(std::string_view part) {
  if (part.empty() || part.front() == '.' || part.back() == '.') return false;
  return std::all_of(part.begin(), part.end(), [](char c) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (lower >= '0' && lower <= '9') ||
           std::string_view("abcdefghijklmnopqrstuvwxyz_-.").find(lower) != std::string_view::npos;
  });
}

}  // namespace

std::string NormaliseMailAddress(std::string_view entry) {
  std::string text(entry);
  // NULs go before the trim, as one at the end would shield the blanks in front of it.
  std::erase(text, '\0');
  text = vb::Trim(text);

  const std::size_t at = text.find('@');
  // For a text under two characters the offset is its size, so the search finds no dot and the
  // entry is rejected.
  if ((!text.empty() && text.back() == '.') || at == std::string::npos || at == 0 ||
      text.find('.', OffsetOfCharacter(text, 2)) == std::string::npos) {
    return {};
  }
  const std::size_t open = text.find('<');
  const std::size_t close = text.find('>');
  if (open != std::string::npos && close != std::string::npos && close > open) {
    return vb::Trim(std::string_view(text).substr(open + 1, close - open - 1));
  }
  return text;
}

bool IsValidMailAddress(std::string_view address) {
  const std::size_t at = address.find('@');
  if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view local = address.substr(0, at);
  const std::string_view domain = address.substr(at + 1);
  if (!IsAddressPart(local) || !IsAddressPart(domain)) return false;

  const std::size_t lastDot = domain.rfind('.');
  if (lastDot == std::string_view::npos) return false;
  const std::size_t topLevel = domain.size() - lastDot - 1;
  if (topLevel < 2 || topLevel > 3) return false;
  if (address.find("..") != std::string_view::npos) return false;

  // The checks above leave at least a dot and two characters, so the subtraction cannot wrap; a
  // two-letter label such as "cn" compares as ".CN" and fails.
  return vb::AsciiUpper(address.substr(address.size() - 3)) == "COM";
}

}  // namespace qor

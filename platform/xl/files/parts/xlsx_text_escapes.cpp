// Texts as a part holds them: the characters it cannot hold as they are written as "_xHHHH_" and read
// back, the markup characters as entities, and the blanks at the ends of a text element.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/vb/utf8.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_write.h"

namespace xl::xlsx {
namespace {

// The bytes at text[i] that one U+FFFD stands for where they make no character: the longest start
// of a sequence that could still have been one (a sequence cut short), else the one byte, as
// Unicode recommends and other programs read it.
std::size_t IllFormedLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
  std::size_t n = 1;
  for (; n < length && i + n < text.size(); ++n) {
    const auto b = static_cast<unsigned char>(text[i + n]);
    if (b < (n == 1 ? low : 0x80) || b > (n == 1 ? high : 0xBF)) break;
  }
  return n;
}

// Text as it may stand in a part: a byte sequence that is no UTF-8 (text of another code page) as
// U+FFFD, for a reader refuses the whole part over it; every other byte as it is.
void AppendWellFormed(std::string& out, std::string_view text) {
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    if (const std::size_t n = vb::WellFormedLength(text, i); n != 0) {
      i += n;
      continue;
    }
    out.append(text, plain, i - plain);
    out += "\xEF\xBF\xBD";
    i += IllFormedLength(text, i);
    plain = i;
  }
  out.append(text, plain);
}

// Whether an XML part is written in UTF-8: no byte order mark of UTF-16 and no declaration of
// another encoding.
bool DeclaresUtf8(std::string_view xml) {
  if (xml.starts_with("\xFF\xFE") || xml.starts_with("\xFE\xFF")) return false;
  if (!xml.starts_with("<?xml")) return true;
  const std::string_view declaration = xml.substr(0, xml.find("?>"));
  const std::size_t at = declaration.find("encoding=");
  if (at == std::string_view::npos || at + 10 > declaration.size()) return true;
  std::string encoding(declaration.substr(at + 10, declaration.find(declaration[at + 9], at + 10) - at - 10));
  std::transform(encoding.begin(), encoding.end(), encoding.begin(), [](unsigned char c) { return std::tolower(c); });
  return encoding == "utf-8" || encoding == "utf8";
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// How many bytes at text[i] make a character a part cannot hold as it is (0: it can hold it), and
// the code it is written by: the control characters XML forbids (and the carriage return, which a
// reader would take for a line end), the non-characters U+FFFE and U+FFFF, and a "_" that begins
// what would read as such an escape. DEL (U+007F) is a character XML holds: it is written as itself,
// which other programs read as it is (an escape of it they would show literally).
std::size_t Unwritable(std::string_view text, std::size_t i, unsigned& code) {
  const auto ch = static_cast<unsigned char>(text[i]);
  if (ch < 0x20 && ch != '\t' && ch != '\n') {
    code = ch;
    return 1;
  }
  if (ch == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
      (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
    code = 0xFFFE | (static_cast<unsigned char>(text[i + 2]) & 1);
    return 3;
  }
  if (ch == '_' && i + 6 < text.size() && text[i + 1] == 'x' && IsHex(text[i + 2]) && IsHex(text[i + 3]) &&
      IsHex(text[i + 4]) && IsHex(text[i + 5]) && text[i + 6] == '_') {
    code = '_';
    return 1;
  }
  return 0;
}

// The bytes that may begin such a character.
bool MayBeUnwritable(unsigned char ch) { return ch < 0x20 || ch == 0xEF || ch == '_'; }

// A text with the characters a part cannot hold as "_xHHHH_"; markup: the markup characters as
// entities too, for element content written here (the writer library and the XML writer escape
// markup themselves).
void AppendCharacterEscaped(std::string& out, std::string_view text, bool markup) {
  std::size_t plain = 0;
  auto flush = [&](std::size_t to) {
    if (markup) AppendEscaped(out, text.substr(plain, to - plain));
    else AppendWellFormed(out, text.substr(plain, to - plain));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned code = 0;
    if (!MayBeUnwritable(static_cast<unsigned char>(text[i]))) continue;
    const std::size_t size = Unwritable(text, i, code);
    if (size == 0) continue;
    flush(i);
    static const char kHex[] = "0123456789ABCDEF";
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
    out += '_';
    i += size - 1;
    plain = i + 1;
  }
  flush(text.size());
}

}  // namespace

// Text as element content: the markup characters as entities; the runs between them go whole.
void AppendEscaped(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t markup = text.find_first_of("&<>", at);
    AppendWellFormed(out, text.substr(at, markup == std::string_view::npos ? std::string_view::npos : markup - at));
    if (markup == std::string_view::npos) return;
    out += text[markup] == '&' ? "&amp;" : text[markup] == '<' ? "&lt;" : "&gt;";
    at = markup + 1;
  }
}

void AppendAttributeValue(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t quote = text.find('"', at);
    AppendEscaped(out, text.substr(at, quote == std::string_view::npos ? std::string_view::npos : quote - at));
    if (quote == std::string_view::npos) return;
    out += "&quot;";
    at = quote + 1;
  }
}

// A cell text as the file stores it: the characters a part cannot hold as "_xHHHH_", and a text that
// looks like such an escape with its "_" escaped, so that it reads back as it was.
void AppendCellText(std::string& out, std::string_view text) { AppendCharacterEscaped(out, text, true); }

bool MakeWellFormedUtf8(std::string& xml) {
  if (!DeclaresUtf8(xml)) return false;
  std::size_t i = 0;
  while (i < xml.size()) {
    if (static_cast<unsigned char>(xml[i]) < 0x80) ++i;
    else if (const std::size_t n = vb::WellFormedLength(xml, i)) i += n;
    else break;
  }
  if (i == xml.size()) return false;
  std::string out;
  out.reserve(xml.size() + 16);
  out.append(xml, 0, i);
  AppendWellFormed(out, std::string_view(xml).substr(i));
  xml.swap(out);
  return true;
}

std::string CharacterEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendCharacterEscaped(out, text, false);
  return out;
}

// Characters a part cannot hold as they are (control characters) stand as "_xHHHH_", the code of
// the character in hexadecimal; "_x005F_" is the "_" that starts such a text literally.
std::string DecodeCharacterEscapes(std::string_view raw) {
  std::string text(raw);
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "_x") == 0 && i + 7 <= text.size() && text[i + 6] == '_' &&
        std::all_of(text.begin() + static_cast<long>(i) + 2, text.begin() + static_cast<long>(i) + 6,
                    [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
      const auto code = static_cast<char32_t>(std::stoul(text.substr(i + 2, 4), nullptr, 16));
      if (code < 0xD800 || code > 0xDFFF) {
        out += vb::Utf8Of(code);
        i += 7;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool HasEndBlanks(std::string_view text) { return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back())); }

std::string_view WithoutEndBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool KeepsBlanks(const char* space) { return space && std::strcmp(space, "preserve") == 0; }

}  // namespace xl::xlsx

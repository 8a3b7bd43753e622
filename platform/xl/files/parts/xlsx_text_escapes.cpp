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
    plain = ++i;
  }
  out.append(text, plain);
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// How many bytes at text[i] make a character a part cannot hold as it is (0: it can hold it), and
// the code it is written by: the control characters XML forbids (and the carriage return, which a
// reader would take for a line end, and DEL), the non-characters U+FFFE and U+FFFF, and a "_" that
// begins what would read as such an escape.
std::size_t Unwritable(std::string_view text, std::size_t i, unsigned& code) {
  const auto ch = static_cast<unsigned char>(text[i]);
  if ((ch < 0x20 && ch != '\t' && ch != '\n') || ch == 0x7F) {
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
bool MayBeUnwritable(unsigned char ch) { return ch < 0x20 || ch == 0x7F || ch == 0xEF || ch == '_'; }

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

// A cell text as the file stores it: the characters a part cannot hold as "_xHHHH_", and a text that
// looks like such an escape with its "_" escaped, so that it reads back as it was.
void AppendCellText(std::string& out, std::string_view text) { AppendCharacterEscaped(out, text, true); }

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

bool KeepsBlanks(const char* space) { return space && std::strcmp(space, "preserve") == 0; }

}  // namespace xl::xlsx

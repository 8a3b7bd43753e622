#include "platform/xl/model/calculation.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/constants.h"

namespace xl {
namespace {

bool NameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '.' || c == '$' || u >= 0x80;
}

// One part of a reference: R or C with a number (absolute), a bracketed offset or nothing.
struct Part {
  bool present = false;
  bool absolute = false;
  long value = 0;
};

// Reads the part that letter starts at i; i moves past it.
bool ReadPart(std::string_view f, std::size_t& i, char letter, Part& part) {
  if (i >= f.size() || std::toupper(static_cast<unsigned char>(f[i])) != letter) return true;
  std::size_t j = i + 1;
  part = Part{true, false, 0};
  auto digits = [&](std::size_t from) {
    std::size_t k = from;
    while (k < f.size() && std::isdigit(static_cast<unsigned char>(f[k])) && k - from < 8) ++k;
    return k;
  };
  if (j < f.size() && f[j] == '[') {
    std::size_t k = j + 1;
    const bool negative = k < f.size() && f[k] == '-';
    if (negative || (k < f.size() && f[k] == '+')) ++k;
    const std::size_t end = digits(k);
    if (end == k || end >= f.size() || f[end] != ']') return false;
    part.value = std::stol(std::string(f.substr(k, end - k))) * (negative ? -1 : 1);
    j = end + 1;
  } else {
    const std::size_t end = digits(j);
    if (end > j) {
      part.absolute = true;
      part.value = std::stol(std::string(f.substr(j, end - j)));
      j = end;
    }
  }
  i = j;
  return true;
}

// The row or column a part names from the formula's cell; nothing outside 1…limit.
std::optional<long> Resolve(const Part& part, long own, long limit) {
  const long at = part.absolute ? part.value : own + part.value;
  if (at < 1 || at > limit) return std::nullopt;
  return at;
}

std::string PartText(const Part& part, long at, bool column) {
  return (part.absolute ? "$" : "") + (column ? ColumnLetters(at) : std::to_string(at));
}

// The text inside quotes from i (at the opening quote) to the closing one; a doubled quote stays.
std::size_t QuotedEnd(std::string_view f, std::size_t i) {
  const char quote = f[i];
  std::size_t j = i + 1;
  while (j < f.size()) {
    if (f[j] == quote) {
      if (j + 1 < f.size() && f[j + 1] == quote) {
        j += 2;
        continue;
      }
      return j + 1;
    }
    ++j;
  }
  return f.size();
}

}  // namespace

std::string FormulaR1C1ToA1(std::string_view f, long row, long col) {
  std::string out;
  std::size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    if (c == '"' || c == '\'') {
      const std::size_t end = QuotedEnd(f, i);
      out.append(f.substr(i, end - i));
      i = end;
      continue;
    }
    // A structured reference's brackets, or another workbook's number, hold no R1C1 reference.
    if (c == '[') {
      const std::size_t end = std::min(formula::BracketEnd(f, i), f.size());
      out.append(f.substr(i, end - i));
      i = end;
      continue;
    }
    if (i > 0 && NameChar(f[i - 1])) {
      out += c;
      ++i;
      continue;
    }
    std::size_t j = i;
    Part r, k;
    const bool read = ReadPart(f, j, 'R', r) && ReadPart(f, j, 'C', k);
    if (!read || j == i || (j < f.size() && (NameChar(f[j]) || f[j] == '('))) {
      out += c;
      ++i;
      continue;
    }
    const std::optional<long> atRow = r.present ? Resolve(r, row, kMaxRows) : std::optional<long>(0);
    const std::optional<long> atCol = k.present ? Resolve(k, col, kMaxColumns) : std::optional<long>(0);
    if (!atRow || !atCol) {
      out += "#REF!";
    } else if (r.present && k.present) {
      out += PartText(k, *atCol, true) + PartText(r, *atRow, false);
    } else {
      // A whole row or column: alone it is written as a range of itself.
      const std::string text = r.present ? PartText(r, *atRow, false) : PartText(k, *atCol, true);
      const bool inRange = (!out.empty() && out.back() == ':') || (j < f.size() && f[j] == ':');
      out += inRange ? text : text + ":" + text;
    }
    i = j;
  }
  return out;
}

}  // namespace xl

#include "platform/xl/formula/formula_lexer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/vb/strings.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/address.h"

namespace xl::formula {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Characters of names, function names and unquoted sheet names; bytes of non-ASCII characters count.
bool IsWordChar(char c) {
  return IsAsciiLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '\\' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Reads "$A$1", "$A" or "$1" at pos; which parts it may hold is told by wantCol and wantRow.
bool ReadRefEnd(std::string_view s, std::size_t& pos, bool wantCol, bool wantRow, RefEnd& end) {
  std::size_t p = pos;
  RefEnd e;
  if (wantCol) {
    if (p < s.size() && s[p] == '$') { e.colAbs = true; ++p; }
    std::size_t start = p;
    while (p < s.size() && IsAsciiLetter(s[p]) && p - start < 3) ++p;
    if (p == start) return false;
    e.col = ColumnNumber(s.substr(start, p - start));
    if (e.col == 0) return false;
    e.hasCol = true;
  }
  if (wantRow) {
    if (p < s.size() && s[p] == '$') { e.rowAbs = true; ++p; }
    std::size_t start = p;
    while (p < s.size() && IsDigit(s[p]) && p - start < 8) ++p;
    if (p == start) return false;
    long row = 0;
    std::from_chars(s.data() + start, s.data() + p, row);
    if (row < 1 || row > kMaxRows) return false;
    e.row = row;
    e.hasRow = true;
  }
  // A reference ends where a word ends; "A1B" or "LOG10(" are no references.
  if (p < s.size() && (IsWordChar(s[p]) || s[p] == '(' || s[p] == '$')) return false;
  end = e;
  pos = p;
  return true;
}

// A cell or range reference at pos ("A1", "A1:B2", "A:C", "2:5"); false when none stands there.
bool ReadReference(std::string_view s, std::size_t& pos, Token& t) {
  for (auto [col, row] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}}) {
    std::size_t p = pos;
    RefEnd first, last;
    if (!ReadRefEnd(s, p, col, row, first)) continue;
    bool range = false;
    if (p < s.size() && s[p] == ':') {
      std::size_t q = p + 1;
      if (ReadRefEnd(s, q, col, row, last)) { range = true; p = q; }
    }
    // A whole column or whole row stands only as a range ("A:A", "3:3").
    if (!range && !(col && row)) continue;
    t.kind = TokenKind::Reference;
    t.first = first;
    t.last = range ? last : first;
    t.isRange = range;
    pos = p;
    return true;
  }
  return false;
}

// A quoted sheet name 'My data' with '' for a quote; pos stands on the opening quote.
bool ReadQuotedSheet(std::string_view s, std::size_t& pos, std::string& name) {
  std::size_t p = pos + 1;
  name.clear();
  while (p < s.size()) {
    if (s[p] == '\'') {
      if (p + 1 < s.size() && s[p + 1] == '\'') { name += '\''; p += 2; continue; }
      pos = p + 1;
      return true;
    }
    name += s[p++];
  }
  return false;
}

// Where a workbook's part of a sheet prefix ("[1]" of [1]Sheet!A1) ends, pos standing on its "[";
// pos itself when none stands there.
std::size_t BookEnd(std::string_view s, std::size_t pos) {
  const std::size_t close = s.find(']', pos);
  if (close == std::string_view::npos || close == pos + 1 || s.find('[', pos + 1) < close) return pos;
  return close + 1;
}

bool ReadNumber(std::string_view s, std::size_t& pos, double& value) {
  std::size_t p = pos;
  while (p < s.size() && IsDigit(s[p])) ++p;
  if (p < s.size() && s[p] == '.') { ++p; while (p < s.size() && IsDigit(s[p])) ++p; }
  if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
    std::size_t q = p + 1;
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
    if (q < s.size() && IsDigit(s[q])) { p = q; while (p < s.size() && IsDigit(s[p])) ++p; }
  }
  std::string text(s.substr(pos, p - pos));
  char* endp = nullptr;
  value = std::strtod(text.c_str(), &endp);
  if (text.empty() || endp != text.c_str() + text.size()) return false;
  // A literal beyond the largest number is not a number the host can hold.
  if (!std::isfinite(value)) return false;
  pos = p;
  return true;
}

}  // namespace

std::string RefEndText(const RefEnd& end) {
  std::string out;
  if (end.hasCol) out += (end.colAbs ? "$" : "") + ColumnLetters(end.col);
  if (end.hasRow) out += (end.rowAbs ? "$" : "") + std::to_string(end.row);
  return out;
}

bool Tokenize(std::string_view s, std::vector<Token>& tokens, std::string& error) {
  tokens.clear();
  std::size_t pos = 0;
  while (pos < s.size()) {
    char c = s[pos];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') { ++pos; continue; }
    Token t;
    t.begin = pos;
    if (c == '"') {
      t.kind = TokenKind::String;
      std::size_t p = pos + 1;
      bool closed = false;
      while (p < s.size()) {
        if (s[p] == '"') {
          if (p + 1 < s.size() && s[p + 1] == '"') { t.text += '"'; p += 2; continue; }
          closed = true;
          ++p;
          break;
        }
        t.text += s[p++];
      }
      if (!closed) { error = "unclosed text"; return false; }
      pos = p;
    } else if (c == '#') {
      std::size_t p = pos + 1;
      while (p < s.size() && (IsAsciiLetter(s[p]) || IsDigit(s[p]) || s[p] == '/')) ++p;
      if (p < s.size() && (s[p] == '!' || s[p] == '?')) ++p;
      t.kind = TokenKind::Error;
      t.text = vb::AsciiUpper(s.substr(pos, p - pos));
      if (ErrorCodeOf(t.text) == 0) { error = "unknown error value"; return false; }
      // Other programs write a reference whose sheet was deleted as #REF!A1: the error stands for
      // all of it.
      Token gone;
      if (t.text == "#REF!") ReadReference(s, p, gone);
      pos = p;
    } else if (c == '\'' || c == '$' || c == '[' || IsWordChar(c)) {
      // A sheet prefix first, then a reference; otherwise a number, a name or a function.
      std::size_t p = pos;
      std::string sheet;
      bool hasSheet = false;
      if (c == '\'') {
        if (!ReadQuotedSheet(s, p, sheet) || p >= s.size() || s[p] != '!') {
          error = "bad sheet name";
          return false;
        }
        hasSheet = true;
        ++p;
      } else {
        // Another workbook's sheet stands as [1]Sheet!A1: the workbook's number in brackets.
        std::size_t q = c == '[' ? BookEnd(s, p) : p;
        while (q < s.size() && IsWordChar(s[q])) ++q;
        if (q > p && q < s.size() && s[q] == '!') {
          sheet = std::string(s.substr(p, q - p));
          hasSheet = true;
          p = q + 1;
        }
      }
      t.refBegin = p;
      if (ReadReference(s, p, t)) {
        t.hasSheet = hasSheet;
        t.sheet = std::move(sheet);
        pos = p;
      } else if (hasSheet) {
        // Sheet1!#REF! and a sheet-level name (Sheet1!Total) stand after a prefix too.
        if (p < s.size() && s[p] == '#') {
          std::size_t q = p;
          while (q < s.size() && s[q] != '!' && s[q] != '?') ++q;
          if (q < s.size()) ++q;
          t.kind = TokenKind::Error;
          t.hasSheet = true;
          t.sheet = std::move(sheet);
          t.text = vb::AsciiUpper(s.substr(p, q - p));
          if (ErrorCodeOf(t.text) == 0) { error = "unknown error value"; return false; }
          pos = q;
        } else {
          std::size_t q = p;
          while (q < s.size() && IsWordChar(s[q])) ++q;
          if (q == p) { error = "reference expected"; return false; }
          t.kind = TokenKind::Name;
          t.hasSheet = true;
          t.sheet = std::move(sheet);
          t.text = std::string(s.substr(p, q - p));
          pos = q;
        }
      } else if (IsDigit(c) || c == '.') {
        t.kind = TokenKind::Number;
        if (!ReadNumber(s, pos, t.number)) { error = "bad number"; return false; }
      } else {
        std::size_t q = pos;
        while (q < s.size() && IsWordChar(s[q])) ++q;
        if (q == pos) { error = "unexpected character"; return false; }
        std::string word(s.substr(pos, q - pos));
        std::string upper = vb::AsciiUpper(word);
        std::size_t r = q;
        while (r < s.size() && s[r] == ' ') ++r;
        if (r < s.size() && s[r] == '(') {
          t.kind = TokenKind::Function;
          t.text = upper;
        } else if (upper == "TRUE" || upper == "FALSE") {
          t.kind = TokenKind::Bool;
          t.number = upper == "TRUE" ? 1 : 0;
        } else {
          t.kind = TokenKind::Name;
          t.text = word;
        }
        pos = q;
      }
    } else if (c == '(') {
      t.kind = TokenKind::Open;
      ++pos;
    } else if (c == ')') {
      t.kind = TokenKind::Close;
      ++pos;
    } else if (c == ',' || c == ';') {
      t.kind = TokenKind::Separator;
      ++pos;
    } else {
      static constexpr std::string_view kTwo[] = {"<>", "<=", ">="};
      t.kind = TokenKind::Operator;
      bool two = false;
      for (std::string_view op : kTwo)
        if (s.substr(pos, 2) == op) { t.text = std::string(op); two = true; }
      if (!two) {
        if (std::string_view("+-*/^&=<>%:").find(c) == std::string_view::npos) {
          error = "unexpected character";
          return false;
        }
        t.text = std::string(1, c);
      }
      pos += t.text.size();
    }
    t.end = pos;
    tokens.push_back(std::move(t));
  }
  return true;
}

}  // namespace xl::formula

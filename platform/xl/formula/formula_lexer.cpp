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

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A column name as a structured reference writes it, without the quotes that escape characters.
std::string ColumnName(std::string_view s) {
  std::string out;
  for (std::size_t p = 0; p < s.size(); ++p) {
    if (s[p] == '\'' && p + 1 < s.size()) ++p;
    out += s[p];
  }
  return out;
}

// One item of a structured reference, without its brackets: a special item ("#Data") or a column;
// `second` tells that it ends a span of columns ("[A]:[C]").
bool ReadTableItem(std::string_view item, bool second, TableSpec& spec) {
  item = Trim(item);
  if (item.empty()) return false;
  if (item.front() == '#') {
    const std::string upper = vb::AsciiUpper(item);
    if (upper == "#ALL") spec.all = true;
    else if (upper == "#DATA") spec.data = true;
    else if (upper == "#HEADERS") spec.headers = true;
    else if (upper == "#TOTALS") spec.totals = true;
    else if (upper == "#THIS ROW") spec.thisRow = true;
    else return false;
    return !second;
  }
  std::string& column = second ? spec.column2 : spec.column1;
  if (!column.empty() || (second && spec.column1.empty())) return false;
  column = ColumnName(item);
  return true;
}

// What stands between the outer brackets of a structured reference: nothing (the data rows), one
// item ("Col", "#All", "@Col"), or bracketed items separated by commas, two columns by a colon.
bool ReadTableSpec(std::string_view inner, TableSpec& spec) {
  inner = Trim(inner);
  if (!inner.empty() && inner.front() == '@') {
    spec.thisRow = true;
    inner = Trim(inner.substr(1));
    if (inner.empty()) return true;
  }
  if (inner.empty()) return true;
  if (inner.front() != '[') return ReadTableItem(inner, false, spec);
  std::size_t p = 0;
  bool second = false;
  for (;;) {
    if (p >= inner.size() || inner[p] != '[') return false;
    const std::size_t end = BracketEnd(inner, p);
    if (end == std::string_view::npos) return false;
    if (!ReadTableItem(inner.substr(p + 1, end - p - 2), second, spec)) return false;
    p = end;
    while (p < inner.size() && inner[p] == ' ') ++p;
    if (p == inner.size()) return true;
    second = inner[p] == ':';
    if (inner[p] != ',' && !second) return false;
    ++p;
    while (p < inner.size() && inner[p] == ' ') ++p;
  }
}

// A structured reference's brackets at pos; the table's name, if any, is already in t.text.
bool ReadTableRef(std::string_view s, std::size_t& pos, Token& t) {
  const std::size_t end = BracketEnd(s, pos);
  if (end == std::string_view::npos) return false;
  TableSpec spec;
  if (!ReadTableSpec(s.substr(pos + 1, end - pos - 2), spec)) return false;
  t.kind = TokenKind::TableRef;
  t.table = std::move(spec);
  pos = end;
  return true;
}

// A sheet prefix at pos, "!" included: 'Quoted name'!, Plain!, First:Last! (a run of sheets, quoted
// or not) and another workbook's [1]Sheet!. False, pos left, when none stands there.
bool ReadSheetPrefix(std::string_view s, std::size_t& pos, std::string& sheet, std::string& last, bool& bad) {
  std::size_t p = pos;
  std::string name;
  if (s[p] == '\'') {
    if (!ReadQuotedSheet(s, p, name) || p >= s.size() || s[p] != '!') {
      bad = true;
      return false;
    }
  } else {
    // Another workbook's sheet stands as [1]Sheet!A1: the workbook's number in brackets.
    std::size_t q = s[p] == '[' ? BookEnd(s, p) : p;
    auto word = [&] { while (q < s.size() && IsWordChar(s[q])) ++q; };
    word();
    if (q < s.size() && s[q] == ':' && q > p) {
      const std::size_t colon = q++;
      const std::size_t lastStart = q;
      word();
      if (q == lastStart) q = colon;
    }
    if (q == p || q >= s.size() || s[q] != '!') return false;
    name = std::string(s.substr(p, q - p));
    p = q;
  }
  // Sheet names hold no colon: one after the workbook's part divides a run of sheets.
  const std::size_t book = name.rfind(']');
  const std::size_t colon = name.find(':', book == std::string::npos ? 0 : book);
  if (colon != std::string::npos) {
    last = name.substr(colon + 1);
    name.resize(colon);
    if (last.empty() || name.empty() || name.back() == ']') {
      bad = true;
      return false;
    }
  }
  sheet = std::move(name);
  pos = p + 1;
  return true;
}

}  // namespace

std::size_t BracketEnd(std::string_view s, std::size_t pos) {
  int depth = 0;
  for (std::size_t p = pos; p < s.size(); ++p) {
    if (s[p] == '\'') { ++p; continue; }
    if (s[p] == '[') ++depth;
    else if (s[p] == ']' && --depth == 0) return p + 1;
  }
  return std::string_view::npos;
}

std::string SheetsPrefix(const std::string& first, const std::string& last) {
  if (last.empty()) return SheetPrefix(first);
  const std::string a = SheetPrefix(first), b = SheetPrefix(last);
  if (a.front() != '\'' && b.front() != '\'') return first + ":" + last + "!";
  std::string out = "'";
  for (const std::string* part : {&first, &last}) {
    for (char ch : *part) {
      out += ch;
      if (ch == '\'') out += '\'';
    }
    if (part == &first) out += ':';
  }
  return out + "'!";
}

std::string RefEndText(const RefEnd& end) {
  std::string out;
  if (end.hasCol) out += (end.colAbs ? "$" : "") + ColumnLetters(end.col);
  if (end.hasRow) out += (end.rowAbs ? "$" : "") + std::to_string(end.row);
  return out;
}

namespace {

// Whether a token ends an operand that a reference may be, and whether one starts such an operand:
// only spaces between the two make their intersection ("A1:C3 B2:B9"). A reference that is gone
// (#REF!) is still an operand of the intersection: "#REF! #REF!" is its error, not two operands.
bool IsGoneReference(const Token& t) { return t.kind == TokenKind::Error && t.text == "#REF!"; }
bool EndsReference(const Token& t) {
  const TokenKind k = t.kind;
  return k == TokenKind::Reference || k == TokenKind::Name || k == TokenKind::TableRef || k == TokenKind::Close ||
         IsGoneReference(t);
}
bool StartsReference(const Token& t) {
  const TokenKind k = t.kind;
  return k == TokenKind::Reference || k == TokenKind::Name || k == TokenKind::TableRef || k == TokenKind::Open ||
         k == TokenKind::Function || IsGoneReference(t);
}

// A word that is no reference: a number, a logical value, a name, a function (a word before "("),
// or a table's name before a structured reference's brackets.
bool ReadWord(std::string_view s, std::size_t& pos, Token& t, std::string& error) {
  const char c = s[pos];
  if (IsDigit(c) || c == '.') {
    t.kind = TokenKind::Number;
    if (!ReadNumber(s, pos, t.number)) { error = "bad number"; return false; }
    return true;
  }
  std::size_t q = pos;
  while (q < s.size() && IsWordChar(s[q])) ++q;
  if (q == pos) { error = "unexpected character"; return false; }
  std::string word(s.substr(pos, q - pos));
  std::string upper = vb::AsciiUpper(word);
  std::size_t r = q;
  while (r < s.size() && s[r] == ' ') ++r;
  if (q < s.size() && s[q] == '[') {
    t.text = word;
    t.refBegin = q;
    if (!ReadTableRef(s, q, t)) { error = "bad table reference"; return false; }
  } else if (r < s.size() && s[r] == '(') {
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
  return true;
}

// What stands after a sheet prefix that is no cell reference: Sheet1!#REF! or a sheet-level name
// (Sheet1!Total).
bool ReadAfterPrefix(std::string_view s, std::size_t& pos, Token& t, std::string& error) {
  const std::size_t p = pos;
  std::size_t q = p;
  if (p < s.size() && s[p] == '#') {
    while (q < s.size() && s[q] != '!' && s[q] != '?') ++q;
    if (q < s.size()) ++q;
    t.kind = TokenKind::Error;
    t.text = vb::AsciiUpper(s.substr(p, q - p));
    if (ErrorCodeOf(t.text) == 0) { error = "unknown error value"; return false; }
  } else {
    while (q < s.size() && IsWordChar(s[q])) ++q;
    if (q == p) { error = "reference expected"; return false; }
    t.kind = TokenKind::Name;
    t.text = std::string(s.substr(p, q - p));
  }
  pos = q;
  return true;
}

// A string constant "…" with "" for a quote; pos stands on the opening quote.
bool ReadString(std::string_view s, std::size_t& pos, Token& t) {
  std::size_t p = pos + 1;
  while (p < s.size()) {
    if (s[p] == '"') {
      if (p + 1 < s.size() && s[p + 1] == '"') { t.text += '"'; p += 2; continue; }
      t.kind = TokenKind::String;
      pos = p + 1;
      return true;
    }
    t.text += s[p++];
  }
  return false;
}

bool ReadOperator(std::string_view s, std::size_t& pos, Token& t) {
  static constexpr std::string_view kTwo[] = {"<>", "<=", ">="};
  t.kind = TokenKind::Operator;
  for (std::string_view op : kTwo)
    if (s.substr(pos, 2) == op) t.text = std::string(op);
  if (t.text.empty()) {
    if (std::string_view("+-*/^&=<>%:@").find(s[pos]) == std::string_view::npos) return false;
    t.text = std::string(1, s[pos]);
  }
  pos += t.text.size();
  return true;
}

}  // namespace

bool Tokenize(std::string_view s, std::vector<Token>& tokens, std::string& error) {
  tokens.clear();
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t gap = pos;
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r' || s[pos] == '\n')) ++pos;
    if (pos == s.size()) break;
    const bool spaced = pos > gap;
    char c = s[pos];
    Token t;
    t.begin = pos;
    if (c == '"') {
      if (!ReadString(s, pos, t)) { error = "unclosed text"; return false; }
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
      // A sheet prefix first, then a reference; otherwise a structured reference, a number, a name
      // or a function.
      std::size_t p = pos;
      bool bad = false;
      const bool hasSheet = ReadSheetPrefix(s, p, t.sheet, t.sheetLast, bad);
      if (bad) { error = "bad sheet name"; return false; }
      t.hasSheet = hasSheet;
      t.refBegin = p;
      if (ReadReference(s, p, t)) {
        if (p < s.size() && s[p] == '#') { t.spill = true; ++p; }
        pos = p;
      } else if (hasSheet) {
        t.first = t.last = RefEnd{};
        if (!ReadAfterPrefix(s, p, t, error)) return false;
        pos = p;
      } else if (c == '[') {
        t.refBegin = pos;
        if (!ReadTableRef(s, pos, t)) { error = "bad table reference"; return false; }
      } else if (!ReadWord(s, pos, t, error)) {
        return false;
      }
    } else if (c == '(' || c == ')' || c == '{' || c == '}') {
      t.kind = c == '(' ? TokenKind::Open : c == ')' ? TokenKind::Close
             : c == '{' ? TokenKind::ArrayOpen : TokenKind::ArrayClose;
      ++pos;
    } else if (c == ',' || c == ';') {
      t.kind = TokenKind::Separator;
      t.text = std::string(1, c);
      ++pos;
    } else if (!ReadOperator(s, pos, t)) {
      error = "unexpected character";
      return false;
    }
    t.end = pos;
    if (spaced && !tokens.empty() && EndsReference(tokens.back()) && StartsReference(t)) {
      Token meet;
      meet.kind = TokenKind::Operator;
      meet.text = " ";
      meet.begin = gap;
      meet.end = t.begin;
      tokens.push_back(std::move(meet));
    }
    tokens.push_back(std::move(t));
  }
  return true;
}

}  // namespace xl::formula

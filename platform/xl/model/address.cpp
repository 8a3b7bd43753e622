#include "platform/xl/model/address.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/vb/strings.h"

namespace xl {

bool Intersect(const Area& a, const Area& b, Area& out) {
  if (!a.Intersects(b)) return false;
  out = Area{std::max(a.row1, b.row1), std::max(a.col1, b.col1), std::min(a.row2, b.row2),
             std::min(a.col2, b.col2)};
  return true;
}

std::string ColumnLetters(long col) {
  if (col < 1 || col > kMaxColumns) return "";
  std::string s;
  while (col > 0) {
    long rem = (col - 1) % 26;
    s.insert(s.begin(), static_cast<char>('A' + rem));
    col = (col - 1) / 26;
  }
  return s;
}

long ColumnNumber(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return 0;
  long n = 0;
  for (char ch : letters) {
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (u < 'A' || u > 'Z') return 0;
    n = n * 26 + (u - 'A' + 1);
  }
  return n <= kMaxColumns ? n : 0;
}

std::string AreaAddress(const Area& a, bool rowAbsolute, bool columnAbsolute) {
  const std::string rd = rowAbsolute ? "$" : "";
  const std::string cd = columnAbsolute ? "$" : "";
  if (a.IsEntireColumns() && !a.IsEntireRows())
    return cd + ColumnLetters(a.col1) + ":" + cd + ColumnLetters(a.col2);
  if (a.IsEntireRows() && !a.IsEntireColumns())
    return rd + std::to_string(a.row1) + ":" + rd + std::to_string(a.row2);
  std::string first = cd + ColumnLetters(a.col1) + rd + std::to_string(a.row1);
  if (a.IsSingleCell()) return first;
  return first + ":" + cd + ColumnLetters(a.col2) + rd + std::to_string(a.row2);
}

namespace {

// One end of an area: a cell (B3), a column (B) or a row (3).
struct Part {
  long row = 0, col = 0;  // 0: not given
};

bool ParsePart(std::string_view t, Part& p) {
  size_t i = 0;
  if (i < t.size() && t[i] == '$') ++i;
  size_t ls = i;
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
  std::string_view letters = t.substr(ls, i - ls);
  if (!letters.empty()) {
    p.col = ColumnNumber(letters);
    if (p.col == 0) return false;
  }
  if (i < t.size() && t[i] == '$') {
    if (letters.empty()) { ++i; } else { ++i; }
  }
  size_t ds = i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  if (i != t.size()) return false;
  std::string_view digits = t.substr(ds, i - ds);
  if (!digits.empty()) {
    if (digits.size() > 7) return false;
    long r = std::stol(std::string(digits));
    if (r < 1 || r > kMaxRows) return false;
    p.row = r;
  }
  return p.row != 0 || p.col != 0;
}

}  // namespace

bool ParseArea(std::string_view text, Area& out) {
  text = vb::TrimBlanks(text);
  size_t colon = text.find(':');
  Part a, b;
  if (colon == std::string_view::npos) {
    if (!ParsePart(text, a) || a.row == 0 || a.col == 0) return false;
    out = CellArea(a.row, a.col);
    return true;
  }
  if (!ParsePart(text.substr(0, colon), a) || !ParsePart(text.substr(colon + 1), b)) return false;
  bool aCell = a.row && a.col, bCell = b.row && b.col;
  if (aCell && bCell) {
    out = Area{std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row),
               std::max(a.col, b.col)};
  } else if (!a.row && !b.row && a.col && b.col) {  // C:E
    out = Area{1, std::min(a.col, b.col), kMaxRows, std::max(a.col, b.col)};
  } else if (!a.col && !b.col && a.row && b.row) {  // 2:5
    out = Area{std::min(a.row, b.row), 1, std::max(a.row, b.row), kMaxColumns};
  } else {
    return false;
  }
  return true;
}

namespace {

// The parts of a reference text between its commas, commas inside a quoted sheet name left alone.
// A name is quoted when its part starts with an apostrophe (blanks before it aside); inside it a
// doubled apostrophe stands for one. An apostrophe within an unquoted name quotes nothing, so that
// Bob's!A1,Bob's!C3 is two parts.
std::vector<std::string_view> PartViews(std::string_view text) {
  std::vector<std::string_view> parts;
  bool quoted = false, partBegun = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '\'' && i + 1 < text.size() && text[i + 1] == '\'') ++i;
      else if (c == '\'') quoted = false;
    } else if (c == ',') {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
      partBegun = false;
    } else if (c != ' ' && c != '\t') {
      if (c == '\'' && !partBegun) quoted = true;
      partBegun = true;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The workbook and sheet a part names before its "!" ("" for none; quoted names unquoted; the
// workbook in brackets before the sheet, "[Book2.xlsx]Sheet1" or "'[Book 2.xlsx]Sheet 1'"), and the
// rest.
bool SplitSheet(std::string_view part, std::string& workbook, std::string& sheet, std::string_view& rest) {
  part = vb::TrimBlanks(part);
  workbook.clear();
  sheet.clear();
  rest = part;
  const size_t bang = part.rfind('!');
  if (bang == std::string_view::npos) return true;
  std::string_view name = part.substr(0, bang);
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
    for (size_t i = 1; i + 1 < name.size(); ++i) {
      sheet += name[i];
      if (name[i] == '\'' && i + 2 < name.size() && name[i + 1] == '\'') ++i;
    }
  } else {
    sheet = std::string(name);
  }
  if (!sheet.empty() && sheet.front() == '[') {
    const size_t close = sheet.find(']');
    if (close == std::string::npos || close == 1) return false;
    workbook = sheet.substr(1, close - 1);
    sheet.erase(0, close + 1);
  }
  rest = part.substr(bang + 1);
  return !sheet.empty();
}

}  // namespace

bool ParseReference(std::string_view text, Reference& out) {
  out = Reference{};
  const std::vector<std::string_view> parts = PartViews(vb::TrimBlanks(text));
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string workbook, sheet;
    std::string_view rest;
    if (!SplitSheet(parts[i], workbook, sheet, rest)) return false;
    if (i == 0) {
      out.workbook = workbook;
      out.sheet = sheet;
    } else if (!sheet.empty() &&
               (vb::LCase(sheet) != vb::LCase(out.sheet) || vb::LCase(workbook) != vb::LCase(out.workbook))) {
      // A later part may name the first part's workbook and sheet again, or none when the first
      // names them.
      return false;
    }
    Area a;
    if (!ParseArea(rest, a)) return false;
    out.areas.push_back(a);
  }
  return true;
}

namespace {

// Whether a name reads as a cell in R1C1 notation ("R", "C3", "R2C5"), which a formula would take
// for a reference.
bool ReadsAsR1C1(std::string_view name) {
  std::size_t p = 0;
  auto part = [&](char letter) {
    if (p >= name.size() || (name[p] != letter && name[p] != letter + ('a' - 'A'))) return false;
    ++p;
    while (p < name.size() && std::isdigit(static_cast<unsigned char>(name[p]))) ++p;
    return true;
  };
  const bool row = part('R');
  const bool col = part('C');
  return (row || col) && p == name.size();
}

}  // namespace

std::string SheetPrefix(std::string_view name) {
  bool plain = !name.empty();
  for (unsigned char ch : name)
    if (!(std::isalnum(ch) || ch == '_' || ch == '.' || ch >= 0x80)) plain = false;
  if (plain && std::isdigit(static_cast<unsigned char>(name.front()))) plain = false;
  // A name that reads as a cell ("A1", "R2C3") is quoted, or the formula would take it for one.
  Area cell;
  if (plain && (ParseArea(name, cell) || ReadsAsR1C1(name))) plain = false;
  if (plain) return std::string(name) + "!";
  std::string s = "'";
  for (char ch : name) {
    s += ch;
    if (ch == '\'') s += '\'';
  }
  return s + "'!";
}

std::vector<std::string> ReferenceParts(std::string_view text) {
  const std::vector<std::string_view> views = PartViews(text);
  return std::vector<std::string>(views.begin(), views.end());
}

std::string SheetReference(std::string_view sheetName, std::string_view address) {
  return SheetPrefix(sheetName) + std::string(address);
}

std::string ReferenceSheet(std::string_view text) {
  Reference ref;
  return ParseReference(text, ref) ? ref.sheet : std::string();
}

}  // namespace xl

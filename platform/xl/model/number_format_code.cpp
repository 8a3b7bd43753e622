#include "platform/xl/model/number_format_code.h"

#include <cctype>
#include <cstdlib>

#include "platform/vb/strings.h"

namespace xl::numfmt {

namespace {

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

bool StartsWithNoCase(std::string_view s, std::size_t pos, std::string_view what) {
  if (pos + what.size() > s.size()) return false;
  return vb::AsciiLower(s.substr(pos, what.size())) == what;
}

// A condition's text, "<=-10" or "< 10": the operator, then the number.
bool ReadCondition(std::string_view inside, Condition& out) {
  std::size_t n = 0;
  while (n < inside.size() && n < 2 && (inside[n] == '<' || inside[n] == '>' || inside[n] == '=')) ++n;
  const std::string op(inside.substr(0, n));
  if (op != "<" && op != "<=" && op != ">" && op != ">=" && op != "=" && op != "<>") return false;
  const std::string number(inside.substr(n));
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (end == number.c_str()) return false;
  while (*end == ' ') ++end;
  if (*end != '\0') return false;
  out.op = op;
  out.value = value;
  return true;
}

// The section's text without its leading bracketed parts ([Red], [>10], [$-804]).
std::string_view WithoutBrackets(std::string_view s) {
  while (!s.empty() && s.front() == '[') {
    const std::size_t end = s.find(']');
    if (end == std::string_view::npos) break;
    s.remove_prefix(end + 1);
  }
  return s;
}

}  // namespace

bool Condition::Holds(double x) const {
  if (op == "<") return x < value;
  if (op == "<=") return x <= value;
  if (op == ">") return x > value;
  if (op == ">=") return x >= value;
  if (op == "=") return x == value;
  if (op == "<>") return x != value;
  return false;
}

bool Condition::OnlyNegatives() const {
  if (op == "<") return value <= 0;
  if (op == "<=" || op == "=") return value < 0;
  return false;
}

std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += Utf8Length(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

std::vector<std::string> SplitSections(std::string_view code) {
  std::vector<std::string> out(1);
  bool quoted = false, bracket = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (!quoted && !bracket && c == '\\' && i + 1 < code.size()) {
      out.back() += code.substr(i, 2);
      ++i;
      continue;
    }
    if (c == '"' && !bracket) quoted = !quoted;
    else if (c == '[' && !quoted) bracket = true;
    else if (c == ']' && !quoted) bracket = false;
    if (c == ';' && !quoted && !bracket) {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

Section ParseSection(std::string_view s) {
  Section sec;
  sec.empty = s.empty();
  const std::string_view bare = WithoutBrackets(s);
  sec.isGeneral = vb::AsciiLower(bare) == "general" || bare == "G/通用格式";
  auto literal = [&](std::string text) {
    if (!sec.tokens.empty() && sec.tokens.back().kind == Token::Literal) sec.tokens.back().text += text;
    else sec.tokens.push_back({Token::Literal, std::move(text)});
  };
  for (std::size_t i = 0; i < s.size();) {
    char c = s[i];
    char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"') {
      std::size_t end = s.find('"', i + 1);
      if (end == std::string_view::npos) end = s.size();
      literal(std::string(s.substr(i + 1, end - i - 1)));
      i = end + 1;
    } else if (c == '\\' || c == '_' || c == '*') {
      std::size_t n = i + 1 < s.size() ? Utf8Length(static_cast<unsigned char>(s[i + 1])) : 0;
      if (c == '\\') literal(std::string(s.substr(i + 1, n)));
      if (c == '_') literal(" ");
      i += 1 + n;
    } else if (c == '[') {
      std::size_t end = s.find(']', i);
      if (end == std::string_view::npos) end = s.size();
      const std::string_view raw = s.substr(i + 1, end - i - 1);
      std::string inside = vb::AsciiLower(raw);
      if (!inside.empty() && (inside.find_first_not_of('h') == std::string::npos ||
                              inside.find_first_not_of('m') == std::string::npos ||
                              inside.find_first_not_of('s') == std::string::npos)) {
        sec.tokens.push_back({Token::Elapsed, inside});
        sec.isDate = sec.hasElapsed = true;
      } else if (!inside.empty() && inside[0] == '$') {
        std::string_view symbol = raw.substr(1);
        literal(std::string(symbol.substr(0, symbol.find('-'))));
      } else {
        ReadCondition(raw, sec.condition);  // colours and anything else change nothing in the text
      }
      i = end + 1;
    } else if (c == '0' || c == '#' || c == '?') {
      sec.tokens.push_back({Token::Digit, std::string(1, c)});
      ++i;
    } else if (c == '.') {
      sec.tokens.push_back({Token::Point, "."});
      ++i;
    } else if (c == ',') {
      sec.tokens.push_back({Token::Comma, ","});
      ++i;
    } else if (c == '%') {
      sec.tokens.push_back({Token::Percent, "%"});
      ++i;
    } else if (c == '/') {
      sec.tokens.push_back({Token::Slash, "/"});
      ++i;
    } else if (lc == 'e' && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
      sec.tokens.push_back({Token::Exp, std::string(1, s[i + 1])});
      i += 2;
    } else if (c == '@') {
      sec.tokens.push_back({Token::Text, "@"});
      ++i;
    } else if (StartsWithNoCase(s, i, "am/pm")) {
      sec.tokens.push_back({Token::AmPm, "AM/PM"});
      sec.isDate = true;
      i += 5;
    } else if (StartsWithNoCase(s, i, "a/p")) {
      sec.tokens.push_back({Token::AmPm, "A/P"});
      sec.isDate = true;
      i += 3;
    } else if (s.substr(i).starts_with("上午/下午")) {
      sec.tokens.push_back({Token::AmPm, "上午/下午"});
      sec.isDate = true;
      i += std::string_view("上午/下午").size();
    } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's' || lc == 'a' || lc == 'g') {
      std::size_t j = i;
      while (j < s.size() && std::tolower(static_cast<unsigned char>(s[j])) == lc) ++j;
      if (lc == 'a' && j - i < 3) {
        literal(std::string(s.substr(i, j - i)));
      } else {
        // g is the era, which the Gregorian calendar shows as nothing; alone it makes no format one
        // of dates.
        sec.tokens.push_back({Token::DatePart, lc == 'g' ? std::string(s.substr(i, j - i)) : std::string(j - i, lc)});
        sec.isDate |= lc != 'g';
      }
      i = j;
    } else {
      // An n is no part of any format code (outside General, checked above).
      if (lc == 'n' && !sec.isGeneral) sec.invalid = true;
      std::size_t n = Utf8Length(static_cast<unsigned char>(c));
      literal(std::string(s.substr(i, n)));
      i += n;
    }
  }
  return sec;
}

}  // namespace xl::numfmt

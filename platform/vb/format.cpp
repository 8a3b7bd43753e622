/*
 * Renders a Variant as text under a VB format pattern. Format splits the pattern at its
 * semicolons, answers Null, tries the named patterns and then lets the first section decide
 * between the number, date and text renderers. Each renderer reads its section into a list of
 * items and afterwards walks that list to write the output. Numbers travel as strings of decimal
 * digits, so rounding and grouping work on the digits shown and not on binary fractions. No state
 * is kept between calls.
 */
#include "platform/vb/format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/vb/utf8.h"

namespace vb {
namespace {

// ---- Decimal digits of a number ----------------------------------------------------------------

// A non-negative number as at most 15 significant decimal digits: value = 0.digits × 10^exponent.
struct Decimal {
  std::string digits;  // no leading zero; empty for 0
  // 1234.5 is "12345" with exponent 4, and 0.05 is "5" with exponent -1.
  int exponent = 0;
};

// Printing 15 significant digits drops binary noise: 1.005 is stored slightly lower but comes back
// as "1005", so that two decimals give 1.01. Expects a finite number without a sign, since the
// substrings count on exactly one digit before the point.
Decimal ToDecimal(double a) {
  Decimal d;
  if (a == 0) return d;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", a);  // d.dddddddddddddde±x
  const std::string s = buf;
  const std::size_t e = s.find('e');
  d.digits = s.substr(0, 1) + s.substr(2, e - 2);
  // printf puts one digit before the point and Decimal none, hence the added 1: 1.2345e+03 gives
  // exponent 4.
  d.exponent = std::stoi(s.substr(e + 1)) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `keep` leading digits, rounding half away from zero; a carry can add a digit in front.
Decimal RoundDigits(Decimal d, int keep) {
  // keep is negative when the number starts beyond the place after the last one shown: 0.004 at
  // one decimal has exponent -2, so keep is -1 and the result is zero.
  if (keep < 0) return {};
  if (static_cast<int>(d.digits.size()) <= keep) return d;
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    // The carry ran through every kept digit, or none was kept. 9.99 at one decimal goes from "99"
    // to "00" to "100" with exponent 2, which is 10.0; 0.05 at one decimal has keep 0 and becomes
    // "1" with exponent 0, which is 0.1.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // Zero keeps its one form, no digits and exponent 0, also when rounding down leaves nothing.
  if (d.digits.empty()) d.exponent = 0;
  return d;
}

// The integer digits ("" for 0) and exactly `decimals` fraction digits of a rounded number.
void FixedDigits(double a, int decimals, std::string& integer, std::string& fraction) {
  Decimal d = ToDecimal(a);
  // The digits to keep are those before the point plus the decimals. A carry can raise the
  // exponent, so the loops below must read it from the rounded number.
  d = RoundDigits(d, d.exponent + decimals);
  integer.clear();
  fraction.clear();
  // Places beyond the stored digits are zeros: 1200 is held as "12" with exponent 4. An exponent
  // of 0 or less leaves the integer part empty.
  for (int i = 0; i < d.exponent; ++i)
    integer.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0');
  for (int i = 0; i < decimals; ++i) {
    // pos is negative for zeros right after the point: 0.05 with two decimals reads positions -1
    // and 0 and gives "05".
    const int pos = d.exponent + i;
    fraction.push_back(pos >= 0 && pos < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(pos)] : '0');
  }
}

// Digits spread over digit placeholders from the right: a "0" place without a digit shows 0, a "#"
// place nothing, and the leftmost place takes every digit that is left over.
std::vector<std::string> FillFromRight(const std::string& digits, const std::vector<char>& kinds) {
  std::vector<std::string> out(kinds.size());
  std::size_t pos = digits.size();
  for (std::size_t k = kinds.size(); k-- > 0;) {
    if (pos > 0) out[k] = digits.substr(--pos, 1);
    else if (kinds[k] == '0') out[k] = "0";
    // "1234" over two places gives "123" and "4". Without any place the digits are dropped here,
    // which is why FormatNumberSection inserts the integer digits itself in that case.
    if (k == 0 && pos > 0) out[k].insert(0, digits.substr(0, pos));
  }
  return out;
}

// Thousands separators between the integer digits as the placeholders show them.
void GroupThousands(std::vector<std::string>& places) {
  // count runs on across the places, so a first place that took several digits is split too: "123"
  // and "4" become "1,23" and "4". A comma is added only when a further digit follows on its left,
  // so none can lead the number.
  int count = 0;
  for (std::size_t k = places.size(); k-- > 0;) {
    std::string grouped;
    for (std::size_t c = places[k].size(); c-- > 0;) {
      if (count > 0 && count % 3 == 0) grouped.insert(0, ",");
      grouped.insert(grouped.begin(), places[k][c]);
      ++count;
    }
    places[k] = grouped;
  }
}

// ---- Pattern sections ----------------------------------------------------------------------------

// The pattern split at ";" outside quotes and escapes.
std::vector<std::string> Sections(std::string_view pattern) {
  // Starting with one section means sections[0] exists even for an empty pattern.
  std::vector<std::string> sections(1);
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '"') quoted = !quoted;
    if (c == '\\' && !quoted && i + 1 < pattern.size()) {
      // Backslash and quotes stay in the section, because the section parsers read them again;
      // dropping them here would turn an escaped "0" into a placeholder.
      sections.back() += c;
      sections.back() += pattern[++i];
      continue;
    }
    if (c == ';' && !quoted) {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

// The characters of a section outside quotes and escapes, lower-cased, for telling its kind.
std::string Placeholders(std::string_view section) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"') { quoted = !quoted; continue; }
    if (quoted) continue;
    // Skipping one byte is enough for a longer UTF-8 character as well: its other bytes are 0x80
    // or above and match no placeholder letter.
    if (c == '\\') { ++i; continue; }
    if (c == '[') { i = std::min(section.find(']', i), section.size()); continue; }
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

// Literal is a section without placeholders. Format renders it as a text section for a string and
// as a number section for other values.
enum class Kind { Number, Date, Text, Literal };

// The order of the tests settles mixed patterns: a digit place wins over date letters, and date
// letters win over text places. Point, comma and percent sign come last because they also separate
// date parts, as in "d.m".
Kind KindOf(std::string_view pattern) {
  const std::string p = Placeholders(pattern);
  if (p.find_first_of("0#") != std::string::npos) return Kind::Number;
  if (p.find_first_of("dmyhnswqc") != std::string::npos || p.find("aaa") != std::string::npos ||
      p.find("am/pm") != std::string::npos || p.find("a/p") != std::string::npos ||
      p.find("ttttt") != std::string::npos)
    return Kind::Date;
  if (p.find_first_of("@&<>") != std::string::npos) return Kind::Text;
  if (p.find_first_of(".,%") != std::string::npos) return Kind::Number;
  return Kind::Literal;
}

// ---- Numbers -------------------------------------------------------------------------------------

struct NumberItem {
  enum Type { Text, Digit, Point, Exponent } type = Text;
  std::string text;       // Text: the literal; Exponent: the "E" or "e" followed by "+" or "-"
  char placeholder = 0;   // Digit: '0' or '#'
  // The part that was current when the item was added; it matters only for Digit items, where it
  // tells which digit string fills the place.
  enum Part { Integer, Fraction, Power } part = Integer;
};

// A number section read into its items and the switches that act on the whole number.
struct NumberPattern {
  std::vector<NumberItem> items;
  bool thousands = false;
  bool scientific = false;
  int scaleCommas = 0;  // commas right before the point or the end: each divides by 1,000
  int percents = 0;
  // Keeps pattern order, so the n-th entry belongs to the n-th Digit item of that part. The
  // counters in FormatNumberSection rely on this.
  std::vector<char> Kinds(NumberItem::Part part) const {
    std::vector<char> kinds;
    for (const auto& it : items)
      if (it.type == NumberItem::Digit && it.part == part) kinds.push_back(it.placeholder);
    return kinds;
  }
};

// part moves from Integer to Fraction to Power and never back. A second point, a point after the
// exponent or a comma after the point is therefore a plain literal.
NumberPattern ParseNumberPattern(std::string_view section) {
  NumberPattern p;
  NumberItem::Part part = NumberItem::Integer;
  auto add = [&](NumberItem::Type type, std::string text, char placeholder = 0) {
    if (type == NumberItem::Text && !p.items.empty() && p.items.back().type == NumberItem::Text) {
      p.items.back().text += text;
      return;
    }
    NumberItem item;
    item.type = type;
    item.text = std::move(text);
    item.placeholder = placeholder;
    item.part = part;
    p.items.push_back(std::move(item));
  };
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"') {
      // An unclosed quote runs to the end of the section. i is left on the closing quote, and the
      // loop's increment steps over it.
      const std::size_t close = std::min(section.find('"', i + 1), section.size());
      add(NumberItem::Text, std::string(section.substr(i + 1, close - i - 1)));
      i = close;
    } else if (c == '\\' && i + 1 < section.size()) {
      // The whole UTF-8 character after the backslash is taken, so a Chinese character isn't cut
      // in two; i ends on its last byte.
      std::size_t j = i + 1;
      NextCodePoint(section, j);
      add(NumberItem::Text, std::string(section.substr(i + 1, j - i - 1)));
      i = j - 1;
    } else if (c == '[') {
      i = std::min(section.find(']', i), section.size());  // a host code such as [Red] or [$-804]
    } else if (c == '0' || c == '#') {
      // Commas count as scaling until a digit place follows. In "#,##0,," the first comma becomes
      // grouping and the last two stay, so 1234567890 is divided by 1,000 twice and shows as
      // 1,235.
      if (p.scaleCommas > 0 && part == NumberItem::Integer) {  // a comma between digits groups thousands
        p.thousands = true;
        p.scaleCommas = 0;
      }
      add(NumberItem::Digit, "", c);
    } else if (c == '.' && part == NumberItem::Integer) {
      add(NumberItem::Point, ".");
      part = NumberItem::Fraction;
    } else if (c == ',' && part == NumberItem::Integer) {
      ++p.scaleCommas;
    } else if ((c == 'E' || c == 'e') && !p.scientific && i + 1 < section.size() &&
               (section[i + 1] == '+' || section[i + 1] == '-')) {
      // Letter and sign form one item. An E without a sign after it, or a second exponent, ends up
      // among the literals.
      add(NumberItem::Exponent, std::string(section.substr(i, 2)));
      p.scientific = true;
      part = NumberItem::Power;
      ++i;
    } else {
      // The percent sign both scales the number by 100 and is shown where it stands.
      if (c == '%') ++p.percents;
      add(NumberItem::Text, std::string(1, c));
    }
  }
  return p;
}

// The digits a non-negative number shows under a pattern: integer digits ("" for 0), exactly one
// fraction digit per fraction placeholder, and the exponent's digits.
struct NumberDigits {
  std::string integer, fraction, exponent;
  bool negativeExponent = false;
};

NumberDigits DigitsFor(double a, const NumberPattern& p) {
  NumberDigits out;
  const int intPlaces = static_cast<int>(p.Kinds(NumberItem::Integer).size());
  const int fracPlaces = static_cast<int>(p.Kinds(NumberItem::Fraction).size());
  if (!p.scientific) {
    FixedDigits(a, fracPlaces, out.integer, out.fraction);
    return out;
  }
  // Scientific: as many leading digits as integer places (at least one), the rest after the point.
  const int lead = std::max(1, intPlaces);
  // 12345 under "0.00E+00" keeps three digits, "123" with exponent 5, and yields "1", "23" and
  // power 4. Rounding has to come before the power is worked out: 9.999 carries to "1" with
  // exponent 2 and shows as 1.00E+01.
  const Decimal d = RoundDigits(ToDecimal(a), lead + fracPlaces);
  auto digit = [&](int pos) { return pos < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(pos)] : '0'; };
  for (int i = 0; i < lead; ++i) out.integer.push_back(digit(i));
  for (int i = 0; i < fracPlaces; ++i) out.fraction.push_back(digit(lead + i));
  // Zero has no digits and exponent 0, and subtracting lead would give it a negative power; it
  // gets power 0 instead.
  const int exp10 = d.digits.empty() ? 0 : d.exponent - lead;
  out.negativeExponent = exp10 < 0;
  out.exponent = std::to_string(std::abs(exp10));
  return out;
}

// Fraction digits fill the places from the left; "#" places drop trailing zeros.
std::vector<std::string> FillFromLeft(const std::string& digits, const std::vector<char>& kinds) {
  // kept reaches the last place that is a "0" or holds a non-zero digit: "500" under "0##" shows
  // 5, "050" under "###" shows 05. digits must be at least as long as kinds, which DigitsFor
  // ensures.
  std::size_t kept = 0;
  for (std::size_t k = 0; k < kinds.size(); ++k)
    if (kinds[k] == '0' || digits[k] != '0') kept = k + 1;
  std::vector<std::string> out(kinds.size());
  for (std::size_t k = 0; k < kept; ++k) out[k] = digits.substr(k, 1);
  return out;
}

// Works on the absolute value to the end. FormatNumber clears withSign when a section of its own
// shows the negative or zero value, as a minus would then be added to what that section writes.
std::string FormatNumberSection(double value, std::string_view section, bool withSign) {
  const NumberPattern p = ParseNumberPattern(section);
  double a = std::fabs(value);
  // Scaling precedes rounding, so the decimals apply to the number shown: 0.12345 under "0.0%" is
  // rounded as 12.345 and gives 12.3%.
  for (int i = 0; i < p.percents; ++i) a *= 100;
  for (int i = 0; i < p.scaleCommas; ++i) a /= 1000;
  // Percent signs can scale a number past any Double: VB stops with its overflow error.
  if (!std::isfinite(a)) throw RuntimeError(kOverflow);
  const NumberDigits digits = DigitsFor(a, p);

  const std::vector<char> intKinds = p.Kinds(NumberItem::Integer);
  // A number below 1 has no integer digits in plain notation, so 0.5 shows as 0.5 under "0.0" but
  // as .5 under "#.0".
  std::vector<std::string> intOut = FillFromRight(digits.integer, intKinds);
  // Grouping follows filling so that zeros supplied by "0" places count as digits: 12 under
  // "0,000" gives 0,012.
  if (p.thousands) GroupThousands(intOut);
  const std::vector<std::string> fracOut = FillFromLeft(digits.fraction, p.Kinds(NumberItem::Fraction));
  const std::vector<std::string> expOut = FillFromRight(digits.exponent, p.Kinds(NumberItem::Power));

  std::string out;
  std::size_t ii = 0, fi = 0, ei = 0;
  for (const auto& it : p.items) {
    switch (it.type) {
      case NumberItem::Text:
      case NumberItem::Point: out += it.text; break;
      case NumberItem::Exponent:
        out += it.text[0];
        // A negative power shows its minus for both "E+" and "E-"; only the plus depends on the
        // pattern.
        if (digits.negativeExponent) out += '-';
        else if (it.text[1] == '+') out += '+';
        break;
      case NumberItem::Digit:
        if (it.part == NumberItem::Power) out += expOut[ei++];
        else if (it.part == NumberItem::Fraction) out += fracOut[fi++];
        else out += intOut[ii++];
        break;
    }
  }
  if (intKinds.empty() && !digits.integer.empty() && digits.integer != "0") {
    // No integer placeholder: the integer digits stand before the point.
    const std::size_t point = out.find('.');
    // 12.5 under ".00" is first written as .50 and then completed to 12.50.
    out.insert(point == std::string::npos ? out.size() : point, digits.integer);
  }
  // The sign goes in front of everything, literals included: -5 under "￥0" gives -￥5.
  if (withSign && value < 0) out.insert(0, "-");
  return out;
}

std::string FormatNumber(double value, const std::vector<std::string>& sections) {
  const std::string& positive = sections[0];
  // A missing or empty section falls back to the first one.
  auto pick = [&](std::size_t i) -> const std::string& {
    return i < sections.size() && !sections[i].empty() ? sections[i] : positive;
  };
  if (value == 0 && sections.size() >= 3) return FormatNumberSection(0, pick(2), false);
  if (value < 0 && sections.size() >= 2) {
    // An empty second section means the first with a minus sign, so -1 under "0.0;;" gives -1.0. A
    // filled one receives the absolute value and must show the sign itself: -5 under "0;(0)" gives
    // (5).
    if (sections[1].empty()) return FormatNumberSection(value, positive, true);
    return FormatNumberSection(-value, sections[1], false);
  }
  return FormatNumberSection(value, positive, true);
}

// ---- Dates ---------------------------------------------------------------------------------------

struct DateToken {
  enum Type { Text, Token } type = Text;
  std::string text;  // Text: the literal; Token: the lower-cased token (e.g. "yyyy", "mm", "ampm")
  // The pattern's own letters, needed for the case of AM/PM and A/P; empty for Text.
  std::string original;
};

std::vector<DateToken> TokeniseDate(std::string_view s) {
  std::vector<DateToken> tokens;
  auto addText = [&](std::string_view t) {
    if (!tokens.empty() && tokens.back().type == DateToken::Text) tokens.back().text += t;
    else tokens.push_back({DateToken::Text, std::string(t), {}});
  };
  auto startsWith = [&](std::size_t i, std::string_view what) {
    return s.size() - i >= what.size() && StrComp(s.substr(i, what.size()), what, CompareMethod::Text) == 0;
  };
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"') {
      const std::size_t close = s.find('"', i + 1);
      const std::size_t end = close == std::string_view::npos ? s.size() : close;
      // Quoted text is added without being scanned, so letters in it never become tokens. When the
      // closing quote is missing, i passes the end and the loop stops.
      addText(s.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (c == '\\' && i + 1 < s.size()) {
      std::size_t j = i + 1;
      NextCodePoint(s, j);
      addText(s.substr(i + 1, j - i - 1));
      i = j;
      continue;
    }
    if (c == '[') {  // a host code such as [DBNum1] or [$-804]: no part of the text
      i = std::min(s.find(']', i), s.size()) + 1;
      continue;
    }
    // These markers must be tested before the letter runs, or the m in them would be read as a
    // month.
    if (startsWith(i, "am/pm") || startsWith(i, "a/p")) {
      const std::size_t n = startsWith(i, "am/pm") ? 5 : 3;
      tokens.push_back({DateToken::Token, n == 5 ? "am/pm" : "a/p", std::string(s.substr(i, n))});
      i += n;
      continue;
    }
    if (startsWith(i, "ampm")) {
      tokens.push_back({DateToken::Token, "ampm", std::string(s.substr(i, 4))});
      i += 4;
      continue;
    }
    if (std::string_view("dmyhnswqatc").find(lower) != std::string_view::npos) {
      // A run of one letter in either case makes one token, so "yyyyMM" splits into "yyyy" and
      // "mm" without a separator.
      std::size_t j = i;
      while (j < s.size() && std::tolower(static_cast<unsigned char>(s[j])) == lower) ++j;
      const std::size_t run = j - i;
      // Shorter runs stay literal. FormatDateSection relies on that: its a and t cases don't look
      // for runs that are too short.
      if ((lower == 'a' && run < 3) || (lower == 't' && run < 5)) {
        addText(s.substr(i, run));
      } else {
        tokens.push_back({DateToken::Token, std::string(run, lower), std::string(s.substr(i, run))});
      }
      i = j;
      continue;
    }
    std::size_t j = i;
    NextCodePoint(s, j);
    addText(s.substr(i, j - i));
    i = j;
  }
  return tokens;
}

std::string Pad(int n, int width) {
  const std::string t = std::to_string(n);
  return static_cast<int>(t.size()) < width ? std::string(static_cast<std::size_t>(width) - t.size(), '0') + t : t;
}

// The section is read completely before anything is written, because an hour depends on an AM/PM
// marker that may come later and an m on the tokens around it.
std::string FormatDateSection(double serial, std::string_view section, FirstDayOfWeek firstDay,
                              FirstWeekOfYear firstWeek) {
  const std::vector<DateToken> tokens = TokeniseDate(section);
  const DateParts p = SplitDate(serial);
  const Variant date = Variant::Date(serial);
  bool twelveHour = false;
  for (const auto& t : tokens)
    if (t.type == DateToken::Token && (t.text == "am/pm" || t.text == "a/p" || t.text == "ampm")) twelveHour = true;
  // The type is checked first, since a literal may be empty or begin with the same letter.
  auto isHour = [](const DateToken& t) { return t.type == DateToken::Token && t.text[0] == 'h'; };
  auto isSecond = [](const DateToken& t) { return t.type == DateToken::Token && t.text[0] == 's'; };

  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const DateToken& t = tokens[i];
    if (t.type == DateToken::Text) {
      out += t.text;
      continue;
    }
    const std::string& k = t.text;
    const std::size_t n = k.size();
    // Handled ahead of the switch, where the leading a would select the Chinese weekday.
    if (k == "am/pm" || k == "a/p" || k == "ampm") {
      // AM/PM and A/P keep the case of the pattern's letters; AMPM gives the system's 上午/下午.
      const bool pm = p.hour >= 12;
      if (k == "am/pm") out += pm ? t.original.substr(3, 2) : t.original.substr(0, 2);
      else if (k == "a/p") out += pm ? t.original.substr(2, 1) : t.original.substr(0, 1);
      else out += pm ? "下午" : "上午";
      continue;
    }
    switch (k[0]) {
      case 'c': out += GeneralDateText(serial); break;
      case 'd':
        // The weekday names use the Sunday default on both sides, in Weekday and in WeekdayName,
        // so the caller's firstDay can't shift them.
        if (n == 1) out += std::to_string(p.day);
        else if (n == 2) out += Pad(p.day, 2);
        else if (n == 3) out += WeekdayName(Weekday(date), true);
        else if (n == 4) out += WeekdayName(Weekday(date), false);
        else if (n == 5) out += ShortDateText(serial);
        else out += LongDateText(serial);
        break;
      case 'a': {
        const std::string name = ChineseWeekdayName(Weekday(date));
        // "aaa" gives only the last character, 日 for 星期日; longer runs give the full name.
        out += n == 3 ? Right(name, 1) : name;
        break;
      }
      case 'w':
        // A single w is the weekday number counted from firstDay; two or more give the week of the
        // year.
        if (n == 1) out += std::to_string(Weekday(date, firstDay));
        else out += std::to_string(DatePart("ww", date, firstDay, firstWeek));
        break;
      case 'm': {
        // Right after an hour (literals between are fine) or right before a second, m is the minute.
        bool minute = false;
        if (n <= 2) {
          // Only the nearest token before counts. In "yyyy-mm-dd hh:mm" the first mm follows yyyy
          // and stays the month, while the second follows hh and is the minute.
          for (std::size_t j = i; j-- > 0;) {
            if (tokens[j].type == DateToken::Text) continue;
            minute = isHour(tokens[j]);
            break;
          }
          // Consulted only if no hour came before: in "mm:ss" the following second makes mm the
          // minute.
          for (std::size_t j = i + 1; !minute && j < tokens.size(); ++j) {
            if (tokens[j].type == DateToken::Text) continue;
            minute = isSecond(tokens[j]);
            break;
          }
        }
        if (minute) out += n == 1 ? std::to_string(p.minute) : Pad(p.minute, 2);
        else if (n == 1) out += std::to_string(p.month);
        else if (n == 2) out += Pad(p.month, 2);
        else out += MonthName(p.month, n == 3);
        break;
      }
      // Integer division groups the months by three: November gives (11 - 1) / 3 + 1 = 4.
      case 'q': out += std::to_string((p.month - 1) / 3 + 1); break;
      case 'y':
        // One y is the day of the year, two are the two-digit year, and three join both:
        // 2025-02-01 gives 2532.
        if (n == 1) out += std::to_string(DatePart("y", date));
        else if (n <= 3) out += Pad(p.year % 100, 2) + (n == 3 ? std::to_string(DatePart("y", date)) : "");
        else out += Pad(p.year, 4);
        break;
      case 'h': {
        int hour = p.hour;
        // On the twelve-hour clock hours 0 and 12 both show as 12, and 13 shows as 1.
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += n == 1 ? std::to_string(hour) : Pad(hour, 2);
        break;
      }
      case 'n': out += n == 1 ? std::to_string(p.minute) : Pad(p.minute, 2); break;
      case 's': out += n == 1 ? std::to_string(p.second) : Pad(p.second, 2); break;
      case 't': out += LongTimeText(serial); break;
    }
  }
  return out;
}

// ---- Texts ---------------------------------------------------------------------------------------

// One item of a text section: a literal, or a placeholder "@" (a character or a blank) or "&"
// (a character or nothing).
struct TextItem {
  bool placeholder = false;
  std::string text;
};

// Reads the section into items, spreads the characters of the text over the placeholders, and then
// joins items and fills in pattern order. The case marks and "!" only set switches and may stand
// anywhere outside quotes and escapes.
std::string FormatTextSection(const std::string& text, std::string_view section) {
  const std::vector<std::string_view> chars = Characters(text);
  bool upper = false, lower = false, leftToRight = false;
  std::vector<TextItem> items;
  for (std::size_t i = 0; i < section.size();) {
    const char c = section[i];
    std::size_t j = i;
    NextCodePoint(section, j);
    if (c == '<') {
      lower = true;
    } else if (c == '>') {
      upper = true;
    } else if (c == '!') {
      leftToRight = true;
    } else if (c == '@' || c == '&') {
      items.push_back({true, std::string(1, c)});
    } else if (c == '"') {
      const std::size_t end = std::min(section.find('"', i + 1), section.size());
      items.push_back({false, std::string(section.substr(i + 1, end - i - 1))});
      j = end + 1;
    } else if (c == '\\' && i + 1 < section.size()) {
      j = i + 1;
      NextCodePoint(section, j);
      items.push_back({false, std::string(section.substr(i + 1, j - i - 1))});
    } else {
      items.push_back({false, std::string(section.substr(i, j - i))});
    }
    i = j;
  }
  std::size_t places = 0;
  for (const auto& it : items) places += it.placeholder;
  // Characters fill the places from the right (from the left after "!"); characters that find no
  // place go with the first place (the last one after "!").
  std::vector<std::string> fill(places);
  // The test also keeps places - 1 from wrapping around. "12345" over "@@@" fills "123", "4", "5",
  // and after "!" it fills "1", "2", "345". "12" over "@@@" leaves the first place empty.
  if (places > 0) {
    const std::size_t n = chars.size();
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t place;
      if (leftToRight) place = std::min(k, places - 1);
      else place = n - k <= places ? places - (n - k) : 0;
      fill[place] += chars[k];
    }
  }
  std::string out;
  std::size_t k = 0;
  for (const auto& it : items) {
    if (!it.placeholder) {
      out += it.text;
      continue;
    }
    const std::string& f = fill[k++];
    out += f.empty() && it.text == "@" ? " " : f;
  }
  // Without placeholders the whole text follows the literals, so "abc" under ">" gives ABC.
  if (places == 0) out += text;
  // Case is changed on the finished text, literals included. With both marks present "<" wins, as
  // it is applied last.
  if (upper) out = UCase(out);
  if (lower) out = LCase(out);
  return out;
}

// ---- Named patterns ------------------------------------------------------------------------------

bool Named(std::string_view pattern, std::string_view name) {
  return StrComp(pattern, name, CompareMethod::Text) == 0;
}

// The two lambdas convert the value only after a name has matched, so a value that doesn't convert
// raises nothing for a custom pattern. An error raised by a matched name passes through to Format.
bool NamedPattern(const Variant& value, std::string_view pattern, std::string& out) {
  auto number = [&]() { return CDbl(value); };
  auto serial = [&]() { return ToDateSerial(value); };
  if (Named(pattern, "General Number")) { out = NumberText(number()); return true; }
  // The second section places the minus after the currency sign, ￥-1.50; one section alone would
  // give -￥1.50.
  if (Named(pattern, "Currency")) { out = FormatNumber(number(), {"￥#,##0.00", "￥-#,##0.00"}); return true; }
  if (Named(pattern, "Fixed")) { out = FormatNumber(number(), {"0.00"}); return true; }
  if (Named(pattern, "Standard")) { out = FormatNumber(number(), {"#,##0.00"}); return true; }
  if (Named(pattern, "Percent")) { out = FormatNumber(number(), {"0.00%"}); return true; }
  if (Named(pattern, "Scientific")) { out = FormatNumber(number(), {"0.00E+00"}); return true; }
  if (Named(pattern, "Yes/No")) { out = number() != 0 ? "Yes" : "No"; return true; }
  if (Named(pattern, "True/False")) { out = number() != 0 ? "True" : "False"; return true; }
  if (Named(pattern, "On/Off")) { out = number() != 0 ? "On" : "Off"; return true; }
  if (Named(pattern, "General Date")) { out = GeneralDateText(serial()); return true; }
  if (Named(pattern, "Long Date")) { out = LongDateText(serial()); return true; }
  // This pattern has no w, so the two week arguments have no effect on the result.
  if (Named(pattern, "Medium Date")) { out = FormatDateSection(serial(), "yy-mm-dd", FirstDayOfWeek::Sunday, FirstWeekOfYear::Jan1); return true; }
  if (Named(pattern, "Short Date")) { out = ShortDateText(serial()); return true; }
  if (Named(pattern, "Long Time")) { out = LongTimeText(serial()); return true; }
  if (Named(pattern, "Medium Time")) { out = FormatDateSection(serial(), "hh:nn AM/PM", FirstDayOfWeek::Sunday, FirstWeekOfYear::Jan1); return true; }
  if (Named(pattern, "Short Time")) { out = ShortTimeText(serial()); return true; }
  return false;
}

}  // namespace

// Rounds like Format but shows at least one integer digit; a negative number of decimals counts as
// 0.
std::string FixedText(double value, int decimals) {
  std::string integer, fraction;
  FixedDigits(std::fabs(value), std::max(0, decimals), integer, fraction);
  if (integer.empty()) integer = "0";
  std::string out = fraction.empty() ? integer : integer + "." + fraction;
  // A value that rounds to zero gets no minus: -0.001 with two decimals is 0.00.
  if (value < 0 && out.find_first_not_of("0.") != std::string::npos) out.insert(0, "-");
  return out;
}

std::string Format(const Variant& value, std::string_view pattern, FirstDayOfWeek firstDay,
                   FirstWeekOfYear firstWeek) {
  if (value.IsArray()) throw RuntimeError(kTypeMismatch);
  const std::vector<std::string> sections = Sections(pattern);
  // Null is settled before any conversion. The fourth section is rendered with an empty text, so
  // its literals show and each "@" leaves a blank.
  if (value.IsNull()) return sections.size() >= 4 ? FormatTextSection("", sections[3]) : "";
  if (pattern.empty()) return CStr(value);
  std::string named;
  try {
    // Names must be tried before KindOf, which would take "Yes/No" for a date because of its
    // letters.
    if (NamedPattern(value, pattern, named)) return named;
  } catch (const RuntimeError&) {
    // A value that the named pattern can't convert is shown as plain text instead of raising an
    // error.
    return value.IsString() ? value.AsString() : CStr(value);
  }

  // The first section alone sets the kind, also when a later section ends up being used.
  const Kind kind = KindOf(sections[0]);
  if (value.IsString()) {
    const std::string& text = value.AsString();
    double d;
    if (kind == Kind::Number && TryParseNumber(text, d)) return FormatNumber(d, sections);
    // A date text is tried before a serial number. A string that is neither falls through and is
    // returned unchanged.
    if (kind == Kind::Date && TryParseDate(text, d)) return FormatDateSection(d, sections[0], firstDay, firstWeek);
    if (kind == Kind::Date && TryParseNumber(text, d)) return FormatDateSection(d, sections[0], firstDay, firstWeek);
    if (kind == Kind::Text || kind == Kind::Literal) return FormatTextSection(text, sections[0]);
    return text;
  }
  if (value.IsError()) return CStr(value);
  switch (kind) {
    case Kind::Date: return FormatDateSection(ToDateSerial(value), sections[0], firstDay, firstWeek);
    case Kind::Text: return FormatTextSection(CStr(value), sections[0]);
    // Literal sections come here as well, so the choice by sign still works: zero under three
    // quoted sections shows the third.
    default: return FormatNumber(value.NumberOrZero(), sections);
  }
}

}  // namespace vb

#include "platform/xl/model/number_format.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/vb/strings.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/number_in_cell.h"
#include "platform/xl/model/number_format_code.h"

namespace xl {

namespace {

using numfmt::Section;
using numfmt::Token;

// ---------- dates ----------

struct DateParts {
  int year, month, day, weekday;  // weekday 0 = Sunday
  int hour, minute, second;
  double subSecond;
};

DateParts Split(double serial, int subSecondDigits) {
  using namespace std::chrono;
  DateParts p{};
  double unit = std::pow(10.0, subSecondDigits);
  double total = std::round(serial * 86400.0 * unit) / unit;  // seconds, rounded to what is shown
  double days = std::floor(total / 86400.0);
  double secs = total - days * 86400.0;
  long d = static_cast<long>(days);
  // The host's 1900 system counts a 29 February 1900 (serial 60); earlier serials are one day off.
  if (d == 60) {
    p.year = 1900, p.month = 2, p.day = 29;
  } else {
    long shifted = d < 60 ? d + 1 : d;
    year_month_day ymd{sys_days(1899y / December / 30) + std::chrono::days(shifted)};
    p.year = static_cast<int>(ymd.year());
    p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  }
  p.weekday = static_cast<int>(((d + 6) % 7 + 7) % 7);  // serial 1 (1900-01-01) was a Sunday in the host's count
  long whole = static_cast<long>(std::floor(secs));
  p.subSecond = secs - whole;
  p.hour = static_cast<int>(whole / 3600);
  p.minute = static_cast<int>(whole / 60 % 60);
  p.second = static_cast<int>(whole % 60);
  return p;
}

std::string Pad(long v, int width) {
  std::string s = std::to_string(v);
  while (static_cast<int>(s.size()) < width) s.insert(0, "0");
  return s;
}

const char* const kWeekdayCn[] = {"日", "一", "二", "三", "四", "五", "六"};
const char* const kWeekdayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kWeekdayLong[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January", "February", "March", "April", "May", "June", "July",
                                  "August", "September", "October", "November", "December"};

// Whether the m (or mm) at tokens[i] means minutes: right after hours or seconds, or right before
// seconds; elsewhere it is the month.
bool IsMinute(const std::vector<Token>& t, std::size_t i) {
  for (std::size_t j = i; j-- > 0;) {
    if (t[j].kind == Token::DatePart || t[j].kind == Token::Elapsed) {
      if (t[j].text[0] == 'h' || t[j].text[0] == 's') return true;
      break;
    }
  }
  for (std::size_t j = i + 1; j < t.size(); ++j)
    if (t[j].kind == Token::DatePart || t[j].kind == Token::Elapsed) return t[j].text[0] == 's';
  return false;
}

std::string FormatDateSection(double number, const Section& sec, bool dates1904, const NumberSeparators& separators) {
  // An elapsed time counts back as well as forward: a negative one shows its minus.
  if (sec.hasElapsed && number < 0) return "-" + FormatDateSection(-number, sec, dates1904, separators);
  // The day, month, year and weekday are those of the workbook's count; the time of day is the same
  // in both counts, an elapsed time the number itself.
  const double serial = HostDateSerial(number, dates1904);
  // The host shows no date before the first day of the count or after 9999 through a date format.
  if (!(number >= 0 && serial < 2958466)) return "########";
  const auto& t = sec.tokens;
  bool twelveHour = false;
  int subDigits = 0;
  std::string elapsedUnits;  // the units of the elapsed parts, "h", "ms"
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind == Token::AmPm) twelveHour = true;
    if (t[i].kind == Token::Elapsed) elapsedUnits += t[i].text[0];
    if (t[i].kind == Token::Point)
      for (std::size_t j = i + 1; j < t.size() && t[j].kind == Token::Digit; ++j) ++subDigits;
  }
  subDigits = std::min(subDigits, 3);  // seconds show at most to the thousandth
  DateParts p = Split(serial, subDigits);
  // Elapsed hours, minutes or seconds: the whole count of the unit in the number, rounded as shown.
  const double unit = std::pow(10.0, subDigits);
  const double totalSeconds = std::floor(std::round(number * 86400.0 * unit) / unit);
  auto elapsed = [&](char part) {
    return static_cast<long>(part == 'h' ? std::floor(totalSeconds / 3600) : part == 'm' ? std::floor(totalSeconds / 60) : totalSeconds);
  };
  // An hour, minute or second beside an elapsed count of the same unit shows that count too.
  auto within = [&](char part, int ofDay) {
    return elapsedUnits.find(part) != std::string::npos ? elapsed(part) : static_cast<long>(ofDay);
  };
  std::string out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const Token& tok = t[i];
    const std::string& s = tok.text;
    switch (tok.kind) {
      case Token::Literal: out += s; break;
      case Token::Elapsed: out += Pad(elapsed(s[0]), static_cast<int>(s.size())); break;
      case Token::AmPm:
        if (s == "上午/下午") out += p.hour < 12 ? "上午" : "下午";
        else if (s == "A/P") out += p.hour < 12 ? "A" : "P";
        else out += p.hour < 12 ? "AM" : "PM";
        break;
      case Token::Point:
        out += separators.decimal;
        if (subDigits) {
          out += Pad(static_cast<long>(std::round(p.subSecond * std::pow(10.0, subDigits))), subDigits);
          while (i + 1 < t.size() && t[i + 1].kind == Token::Digit) ++i;
        }
        break;
      case Token::DatePart:
        switch (s[0]) {
          case 'y': out += s.size() <= 2 ? Pad(p.year % 100, 2) : Pad(p.year, 4); break;
          case 'm':
            if (s.size() <= 2 && IsMinute(t, i)) out += Pad(within('m', p.minute), static_cast<int>(s.size()));
            else if (s.size() <= 2) out += Pad(p.month, static_cast<int>(s.size()));
            else if (s.size() == 3) out += kMonthShort[p.month - 1];
            else if (s.size() == 5) out += std::string(1, kMonthShort[p.month - 1][0]);
            else out += kMonthLong[p.month - 1];
            break;
          case 'd':
            if (s.size() <= 2) out += Pad(p.day, static_cast<int>(s.size()));
            else if (s.size() == 3) out += kWeekdayShort[p.weekday];
            else out += kWeekdayLong[p.weekday];
            break;
          case 'a': out += s.size() == 3 ? kWeekdayCn[p.weekday] : std::string("星期") + kWeekdayCn[p.weekday]; break;
          case 'h': {
            long h = within('h', p.hour);
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            out += Pad(h, std::min<int>(2, static_cast<int>(s.size())));
            break;
          }
          case 's': out += Pad(within('s', p.second), std::min<int>(2, static_cast<int>(s.size()))); break;
          default: break;  // g, the era, is nothing in the Gregorian calendar
        }
        break;
      case Token::Digit: out += tok.text; break;
      case Token::Slash: out += '/'; break;
      case Token::Comma: out += separators.group; break;
      case Token::Percent: out += '%'; break;
      default: break;
    }
  }
  return out;
}

std::string ErrorText(int code) {
  switch (code) {
    case 2000: return "#NULL!";
    case 2007: return "#DIV/0!";
    case 2015: return "#VALUE!";
    case 2023: return "#REF!";
    case 2029: return "#NAME?";
    case 2036: return "#NUM!";
    case 2042: return "#N/A";
    case 2045: return "#SPILL!";
    case 2050: return "#CALC!";
    default: return "#N/A";
  }
}

bool IsGeneral(std::string_view code) { return code.empty() || vb::AsciiLower(code) == "general" || code == "G/通用格式"; }

std::string StripZeros(std::string s) {
  if (s.find('.') == std::string::npos) return s;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// A text through the format's text section (the fourth, or a lone section with an @): its literal
// text around the text itself. Without one the text shows as it is.
std::string TextThroughFormat(const std::string& text, const std::vector<std::string>& sections) {
  std::string section;
  if (sections.size() >= 4) section = sections[3];
  else if (sections.size() == 1 && sections[0].find('@') != std::string::npos) section = sections[0];
  else return text;
  std::string out;
  for (const Token& t : numfmt::ParseSection(section).tokens) {
    if (t.kind == Token::Text) out += text;
    else if (t.kind == Token::Literal || t.kind == Token::Slash || t.kind == Token::Comma || t.kind == Token::Point)
      out += t.text;
  }
  return out;
}

// The section that shows a number, and whether it shows the number's minus. Without conditions:
// the second section shows a negative number (its own text standing for the minus), the third a
// zero. With a condition in the first or second section ("[>100]"), each of the two stands for the
// numbers its condition holds for, and one without a condition for what it stands for without
// conditions: the first for positive numbers (and zero in a code of two sections), the second for
// negative numbers in a code of three sections and for every number the first does not take in a
// code of two. The first section that takes the number shows it; then the third section; a number
// no section takes is shown as General (index -1). A section with a condition drops the minus only
// when its condition holds for negative numbers alone ("[<0]", "[=-1]"), one of the first two
// without a condition when every number that can reach it is negative (the second after
// "[>=-1]"); the third section, and a code of one section, always show it, before the section's
// text ("-C-10").
struct Choice {
  int index = 0;
  bool keepsSign = true;
};

// A section's range: its condition, or what it stands for without one (an empty op: every number).
numfmt::Condition RangeOf(const std::vector<Section>& sections, std::size_t i) {
  if (!sections[i].condition.op.empty()) return sections[i].condition;
  const std::size_t n = sections.size();
  if (i == 0) return {n >= 3 ? ">" : ">=", 0};
  if (n >= 3) return {"<", 0};
  return {};
}

bool InRange(const numfmt::Condition& range, double x) { return range.op.empty() || range.Holds(x); }

// Whether no number that is not negative meets every range of `met` and none of `missed`: the ranges
// compare with constants, so the points that matter are zero, each constant and its neighbours, and
// a number beyond every constant.
bool OnlyNegatives(const std::vector<numfmt::Condition>& met, const std::vector<numfmt::Condition>& missed) {
  std::vector<double> points{0};
  double top = 0;
  for (const auto* list : {&met, &missed})
    for (const numfmt::Condition& c : *list) {
      if (c.op.empty()) continue;
      points.insert(points.end(), {c.value, std::nextafter(c.value, -HUGE_VAL), std::nextafter(c.value, HUGE_VAL)});
      top = std::max(top, c.value);
    }
  points.push_back(top + 1);
  for (const double x : points) {
    if (x < 0) continue;
    const bool reaches = std::all_of(met.begin(), met.end(), [&](const auto& c) { return InRange(c, x); }) &&
                         std::none_of(missed.begin(), missed.end(), [&](const auto& c) { return InRange(c, x); });
    if (reaches) return false;
  }
  return true;
}

Choice ChooseSection(double v, const std::vector<Section>& sections) {
  const std::size_t n = sections.size();
  const bool conditional = !sections[0].condition.op.empty() || (n >= 2 && !sections[1].condition.op.empty());
  if (!conditional) {
    if (v < 0 && n >= 2) return {1, false};
    if (v == 0 && n >= 3) return {2, true};
    return {0, true};
  }
  std::vector<numfmt::Condition> missed;
  for (std::size_t i = 0; i < std::min<std::size_t>(n, 3); ++i) {
    const numfmt::Condition range = i < 2 ? RangeOf(sections, i) : numfmt::Condition{};
    if (InRange(range, v)) {
      const numfmt::Condition& own = sections[i].condition;
      const bool dropsSign = n > 1 && i < 2 &&
                             (own.op.empty() ? OnlyNegatives({range}, missed) : own.OnlyNegatives());
      return {static_cast<int>(i), !dropsSign};
    }
    missed.push_back(range);
  }
  return {-1, true};
}

}  // namespace

std::string GeneralNumberText(double value, const NumberSeparators& separators) {
  if (separators.decimal != ".") {
    std::string text = GeneralNumberText(value);
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, separators.decimal);
    return text;
  }
  if (value == 0 || !std::isfinite(value)) return "0";
  std::string sign = value < 0 ? "-" : "";
  double a = std::fabs(value);
  int v = static_cast<int>(std::floor(std::log10(a)));
  char buf[64];
  // Scientific with six significant digits: 1.23457E+11, 1E-05.
  std::snprintf(buf, sizeof buf, "%.5E", a);
  const std::string scientific = buf;
  const std::string mantissa = StripZeros(scientific.substr(0, scientific.find('E')));
  if (v >= -10 && v <= 10) {
    // Fixed notation within eleven characters: ten significant digits at most, fewer for a number
    // below 1 (0.000000001). A number below 0.0001 is shown so only where that loses none of its
    // own digits (to fifteen): 1E-09 is 0.000000001, but 9.000001E-09 is 9E-09.
    int significant = v < 0 ? 10 + v : 10;
    std::snprintf(buf, sizeof buf, "%.14E", a);
    const std::string own = StripZeros(std::string(buf).substr(0, std::string(buf).find('E')));
    int needed = static_cast<int>(own.size()) - (own.size() > 1 ? 1 : 0);
    if (v >= -4 || needed <= significant) {
      int decimals = std::max(0, significant - 1 - v);
      if (v == 10) decimals = 0;
      std::snprintf(buf, sizeof buf, "%.*f", decimals, a);
      std::string s = StripZeros(buf);
      if (s.size() <= 11) return sign + s;
    }
  }
  const std::string expo = scientific.substr(scientific.find('E') + 1);
  char expSign = expo[0];
  std::string digits = expo.substr(1);
  while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
  return sign + mantissa + "E" + expSign + digits;
}

bool IsGeneralFormat(const std::string& formatCode) { return IsGeneral(formatCode); }

std::string GeneralNumberTextWithin(double value, const std::function<bool(const std::string&)>& fits) {
  const std::string full = GeneralNumberText(value);
  if (fits(full)) return full;
  if (!std::isfinite(value)) return {};
  const std::string sign = value < 0 ? "-" : "";
  const double a = std::fabs(value);
  char buf[400];
  if (full.find('E') == std::string::npos) {
    const std::size_t point = full.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(full.size() - point - 1);
    for (int d = decimals - 1; d >= 0; --d) {
      std::snprintf(buf, sizeof buf, "%.*f", d, a);
      const std::string digits = StripZeros(buf);
      if (value != 0 && digits.find_first_of("123456789") == std::string::npos) break;  // rounded to nothing
      if (fits(sign + digits)) return sign + digits;
    }
  }
  for (int d = 5; d >= 0; --d) {
    std::snprintf(buf, sizeof buf, "%.*E", d, a);
    const std::string scientific = buf;
    const std::size_t e = scientific.find('E');
    std::string exponent = scientific.substr(e + 2);
    while (exponent.size() > 2 && exponent[0] == '0') exponent.erase(0, 1);
    const std::string text = sign + StripZeros(scientific.substr(0, e)) + "E" + scientific[e + 1] + exponent;
    if (fits(text)) return text;
  }
  return {};
}

bool IsDateFormat(const std::string& formatCode) {
  if (IsGeneral(formatCode)) return false;
  return numfmt::ParseSection(numfmt::SplitSections(formatCode)[0]).isDate;
}

bool FormatShowsDay(const std::string& formatCode) {
  if (IsGeneral(formatCode)) return false;
  const Section sec = numfmt::ParseSection(numfmt::SplitSections(formatCode)[0]);
  for (std::size_t i = 0; i < sec.tokens.size(); ++i) {
    const Token& t = sec.tokens[i];
    if (t.kind != Token::DatePart) continue;
    const char part = t.text[0];
    if (part == 'y' || part == 'd' || part == 'a') return true;
    if (part == 'm' && (t.text.size() > 2 || !IsMinute(sec.tokens, i))) return true;
  }
  return false;
}

bool FormatShowsElapsedTime(const std::string& formatCode) {
  if (IsGeneral(formatCode)) return false;
  return numfmt::ParseSection(numfmt::SplitSections(formatCode)[0]).hasElapsed;
}

bool IsValidFormatCode(const std::string& formatCode) {
  for (const std::string& section : numfmt::SplitSections(formatCode))
    if (numfmt::ParseSection(section).invalid) return false;
  return true;
}

std::string FormatCellText(const vb::Variant& value, const std::string& formatCode, bool dates1904,
                           const NumberSeparators& separators) {
  if (value.IsEmpty() || value.IsNull()) return "";
  if (value.IsError()) return ErrorText(value.AsErrorCode());
  if (value.IsBool()) return value.AsBool() ? "TRUE" : "FALSE";
  const std::vector<std::string> sections = numfmt::SplitSections(formatCode);
  if (value.IsString()) return TextThroughFormat(value.AsString(), sections);
  if (value.IsArray()) return "";
  double v = value.NumberOrZero();
  if (IsGeneral(formatCode)) {
    if (value.IsDate()) {
      double whole = std::floor(v);
      Section s = numfmt::ParseSection(whole == v ? "yyyy/m/d" : (whole == 0 ? "h:mm:ss" : "yyyy/m/d h:mm"));
      return FormatDateSection(v, s, dates1904, separators);
    }
    return GeneralNumberText(v, separators);
  }
  if (sections.size() == 1 && vb::AsciiLower(sections[0]) == "@") return GeneralNumberText(v, separators);
  std::vector<Section> parsed;
  for (std::size_t i = 0; i < std::min<std::size_t>(sections.size(), 3); ++i) parsed.push_back(numfmt::ParseSection(sections[i]));
  const Choice choice = ChooseSection(v, parsed);
  if (choice.index < 0) return GeneralNumberText(v, separators);
  const Section& sec = parsed[static_cast<std::size_t>(choice.index)];
  if (sec.empty) return "";
  const double shown = choice.keepsSign ? v : std::fabs(v);
  // A section of a colour or condition alone ("[Red][<=100]") shows the number as General.
  if (sec.isGeneral || sec.tokens.empty()) return GeneralNumberText(shown, separators);
  if (sec.isDate) return FormatDateSection(shown, sec, dates1904, separators);
  std::string text = numfmt::FormatNumberSection(std::fabs(shown), sec, separators);
  // No minus for a value that shows as zero.
  bool allZero = text.find_first_of("123456789") == std::string::npos;
  if (shown < 0 && !allZero) text = "-" + text;
  return text;
}

}  // namespace xl

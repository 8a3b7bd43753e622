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

namespace xl {

namespace {

// ---------- tokens of one format section ----------

struct Token {
  enum Kind { Literal, Digit, Point, Comma, Percent, Exp, DatePart, AmPm, Elapsed, Text } kind;
  std::string text;  // literal text, the date part ("yyyy", "m", "aaaa", …), the digit char, exp sign
};

struct Section {
  std::vector<Token> tokens;
  bool isDate = false;
  bool empty = true;
};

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

Section Tokenize(std::string_view s) {
  Section sec;
  sec.empty = s.empty();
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
      std::string inside = vb::AsciiLower(s.substr(i + 1, end - i - 1));
      if (!inside.empty() && (inside.find_first_not_of('h') == std::string::npos ||
                              inside.find_first_not_of('m') == std::string::npos ||
                              inside.find_first_not_of('s') == std::string::npos)) {
        sec.tokens.push_back({Token::Elapsed, inside});
        sec.isDate = true;
      } else if (!inside.empty() && inside[0] == '$') {
        std::string_view raw = s.substr(i + 2, end - i - 2);
        literal(std::string(raw.substr(0, raw.find('-'))));
      }
      // Colours, conditions and locale tags change nothing in the text.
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
    } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's' || lc == 'a') {
      std::size_t j = i;
      while (j < s.size() && std::tolower(static_cast<unsigned char>(s[j])) == lc) ++j;
      if (lc == 'a' && j - i < 3) {
        literal(std::string(s.substr(i, j - i)));
      } else {
        sec.tokens.push_back({Token::DatePart, std::string(j - i, lc)});
        sec.isDate = true;
      }
      i = j;
    } else {
      std::size_t n = Utf8Length(static_cast<unsigned char>(c));
      literal(std::string(s.substr(i, n)));
      i += n;
    }
  }
  return sec;
}

// ---------- numbers ----------

// value (not negative) rounded half away from zero to `decimals` places, on its 15 significant
// digits as the host does: the integer part text and the fraction digits.
void SplitFixed(double value, int decimals, std::string& intPart, std::string& fracPart) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", value);
  std::string s = buf;
  auto e = s.find('e');
  std::string digits = s.substr(0, 1) + s.substr(2, e - 2);  // 15 digits
  int pointPos = std::stoi(s.substr(e + 1)) + 1;              // digits before the point
  int keep = pointPos + decimals;
  if (keep < 0) {
    digits = "0";
    pointPos = 1;
  } else {
    bool up = keep < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(keep)] >= '5';
    if (keep < static_cast<int>(digits.size())) digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[static_cast<std::size_t>(i)] == '9') {
          digits[static_cast<std::size_t>(i)] = '0';
        } else {
          ++digits[static_cast<std::size_t>(i)];
          break;
        }
      }
      if (i < 0) {
        digits.insert(0, "1");
        ++pointPos;
      }
    }
  }
  // Place the point: pad zeros on the left for small numbers, on the right for whole ones.
  if (pointPos <= 0) {
    digits.insert(0, std::string(static_cast<std::size_t>(1 - pointPos), '0'));
    pointPos = 1;
  }
  while (static_cast<int>(digits.size()) < pointPos + decimals) digits += '0';
  intPart = digits.substr(0, static_cast<std::size_t>(pointPos));
  fracPart = digits.substr(static_cast<std::size_t>(pointPos), static_cast<std::size_t>(decimals));
  auto nonZero = intPart.find_first_not_of('0');
  intPart = nonZero == std::string::npos ? "0" : intPart.substr(nonZero);
}

std::string Grouped(const std::string& digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[static_cast<std::size_t>(i)];
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

std::string FormatNumberSection(double value, const Section& sec) {
  const auto& t = sec.tokens;
  // Layout of the placeholders.
  int intZeros = 0, intDigits = 0, fracDigits = 0, expDigits = 0, percents = 0;
  bool point = false, exp = false, thousands = false;
  int scaleCommas = 0;
  std::size_t lastDigit = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind == Token::Digit) {
      lastDigit = i;
      if (exp) ++expDigits;
      else if (point) ++fracDigits;
      else {
        ++intDigits;
        if (t[i].text == "0" || t[i].text == "?") ++intZeros;
      }
    } else if (t[i].kind == Token::Point && !exp) {
      point = true;
    } else if (t[i].kind == Token::Exp) {
      exp = true;
    } else if (t[i].kind == Token::Percent) {
      ++percents;
    }
  }
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != Token::Comma) continue;
    bool digitBefore = false, digitAfter = false;
    for (std::size_t j = 0; j < i; ++j) digitBefore |= t[j].kind == Token::Digit;
    for (std::size_t j = i + 1; j < t.size() && t[j].kind != Token::Point; ++j) digitAfter |= t[j].kind == Token::Digit;
    if (digitBefore && digitAfter) thousands = true;
    else if (digitBefore && i > lastDigit) ++scaleCommas;
  }
  for (int p = 0; p < percents; ++p) value *= 100;
  for (int c = 0; c < scaleCommas; ++c) value /= 1000;
  // A number that its percent signs scale beyond any number is shown as the host shows what does
  // not fit.
  if (!std::isfinite(value)) return "########";

  std::string intText, fracText, expText;
  if (exp) {
    int e = 0;
    double mant = value;
    if (value != 0) {
      e = static_cast<int>(std::floor(std::log10(value)));
      int shift = std::max(1, intDigits) - 1;
      e -= shift;
      mant = value / std::pow(10.0, e);
      std::string ip, fp;
      SplitFixed(mant, fracDigits, ip, fp);
      if (std::stod(ip + (fp.empty() ? "" : "." + fp)) >= std::pow(10.0, shift + 1)) {
        ++e;
        mant = value / std::pow(10.0, e);
      }
    }
    SplitFixed(mant, fracDigits, intText, fracText);
    std::string digits = std::to_string(std::abs(e));
    while (static_cast<int>(digits.size()) < std::max(1, expDigits)) digits.insert(0, "0");
    expText = (e < 0 ? "-" : "") + digits;
  } else {
    SplitFixed(value, fracDigits, intText, fracText);
  }
  if (intText == "0" && intZeros == 0) intText.clear();
  while (static_cast<int>(intText.size()) < intZeros) intText.insert(0, "0");
  if (thousands) intText = Grouped(intText);
  // Optional fraction digits (#) drop their trailing zeros; ? shows a blank.
  std::vector<std::string> fracShown;
  {
    std::vector<char> kinds;
    bool afterPoint = false;
    for (const Token& tok : t) {
      if (tok.kind == Token::Exp) break;
      if (tok.kind == Token::Point) afterPoint = true;
      else if (tok.kind == Token::Digit && afterPoint) kinds.push_back(tok.text[0]);
    }
    fracShown.resize(kinds.size());
    bool trailing = true;
    for (std::size_t i = kinds.size(); i-- > 0;) {
      char d = i < fracText.size() ? fracText[i] : '0';
      if (trailing && d == '0' && kinds[i] != '0') {
        fracShown[i] = kinds[i] == '?' ? " " : "";
      } else {
        trailing = false;
        fracShown[i] = std::string(1, d);
      }
    }
  }
  std::string out;
  bool intEmitted = false, afterPoint = false, inExp = false;
  std::size_t fracIndex = 0;
  for (const Token& tok : t) {
    switch (tok.kind) {
      case Token::Digit:
        if (inExp) {
          if (!expText.empty()) out += expText, expText.clear();
        } else if (afterPoint) {
          if (fracIndex < fracShown.size()) out += fracShown[fracIndex++];
        } else if (!intEmitted) {
          out += intText;
          intEmitted = true;
        }
        break;
      case Token::Point:
        if (!inExp) {
          if (!intEmitted) out += intText, intEmitted = true;
          out += '.';
          afterPoint = true;
        }
        break;
      case Token::Exp:
        if (!intEmitted) out += intText, intEmitted = true;
        out += "E";
        if (tok.text == "+" && expText[0] != '-') out += "+";
        inExp = true;
        break;
      case Token::Percent: out += '%'; break;
      case Token::Literal: out += tok.text; break;
      case Token::Text: break;
      default: break;
    }
  }
  return out;
}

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

std::string FormatDateSection(double number, const Section& sec, bool dates1904) {
  // The day, month, year and weekday are those of the workbook's count; the time of day is the same
  // in both counts, an elapsed time the number itself.
  const double serial = HostDateSerial(number, dates1904);
  // The host shows no date before the first day of the count or after 9999 through a date format.
  if (!(number >= 0 && serial < 2958466)) return "########";
  const auto& t = sec.tokens;
  bool twelveHour = false;
  int subDigits = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind == Token::AmPm) twelveHour = true;
    if (t[i].kind == Token::Point)
      for (std::size_t j = i + 1; j < t.size() && t[j].kind == Token::Digit; ++j) ++subDigits;
  }
  subDigits = std::min(subDigits, 3);  // seconds show at most to the thousandth
  DateParts p = Split(serial, subDigits);
  // An "m" right after hours or right before seconds means minutes.
  auto isMinute = [&](std::size_t i) {
    for (std::size_t j = i; j-- > 0;) {
      if (t[j].kind == Token::DatePart) return t[j].text[0] == 'h';
      if (t[j].kind == Token::Elapsed) return t[j].text[0] == 'h';
    }
    for (std::size_t j = i + 1; j < t.size(); ++j)
      if (t[j].kind == Token::DatePart) return t[j].text[0] == 's';
    return false;
  };
  std::string out;
  double totalSeconds = std::round(number * 86400.0);
  for (std::size_t i = 0; i < t.size(); ++i) {
    const Token& tok = t[i];
    const std::string& s = tok.text;
    switch (tok.kind) {
      case Token::Literal: out += s; break;
      case Token::Elapsed: {
        double v = s[0] == 'h' ? std::floor(totalSeconds / 3600) : s[0] == 'm' ? std::floor(totalSeconds / 60) : totalSeconds;
        out += Pad(static_cast<long>(v), static_cast<int>(s.size()));
        break;
      }
      case Token::AmPm:
        if (s == "上午/下午") out += p.hour < 12 ? "上午" : "下午";
        else if (s == "A/P") out += p.hour < 12 ? "A" : "P";
        else out += p.hour < 12 ? "AM" : "PM";
        break;
      case Token::Point:
        if (subDigits) {
          out += '.';
          out += Pad(static_cast<long>(std::round(p.subSecond * std::pow(10.0, subDigits))), subDigits);
          while (i + 1 < t.size() && t[i + 1].kind == Token::Digit) ++i;
        } else {
          out += '.';
        }
        break;
      case Token::DatePart:
        switch (s[0]) {
          case 'y': out += s.size() <= 2 ? Pad(p.year % 100, 2) : Pad(p.year, 4); break;
          case 'm':
            if (s.size() <= 2 && isMinute(i)) out += Pad(p.minute, static_cast<int>(s.size()));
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
            int h = p.hour;
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            out += Pad(h, std::min<int>(2, static_cast<int>(s.size())));
            break;
          }
          case 's': out += Pad(p.second, std::min<int>(2, static_cast<int>(s.size()))); break;
          default: break;
        }
        break;
      case Token::Digit: out += tok.text; break;
      case Token::Comma: out += ','; break;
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

}  // namespace

std::string GeneralNumberText(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";
  std::string sign = value < 0 ? "-" : "";
  double a = std::fabs(value);
  int v = static_cast<int>(std::floor(std::log10(a)));
  char buf[64];
  if (v >= -4 && v <= 10) {
    // Fixed notation within eleven characters: ten significant digits at most.
    int significant = v < 0 ? 10 + v : 10;
    int decimals = std::max(0, significant - 1 - v);
    if (v == 10) decimals = 0;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, a);
    std::string s = StripZeros(buf);
    if (s.size() <= 11) return sign + s;
  }
  // Scientific with six significant digits: 1.23457E+11, 1E-05.
  std::snprintf(buf, sizeof buf, "%.5E", a);
  std::string s = buf;
  auto e = s.find('E');
  std::string mant = StripZeros(s.substr(0, e));
  std::string expo = s.substr(e + 1);
  char expSign = expo[0];
  std::string digits = expo.substr(1);
  while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
  return sign + mant + "E" + expSign + digits;
}

bool IsDateFormat(const std::string& formatCode) {
  if (IsGeneral(formatCode)) return false;
  return Tokenize(SplitSections(formatCode)[0]).isDate;
}

bool FormatShowsDay(const std::string& formatCode) {
  if (IsGeneral(formatCode)) return false;
  const Section sec = Tokenize(SplitSections(formatCode)[0]);
  // An m is minutes right after an hour or right before seconds, a month elsewhere.
  const Token* previous = nullptr;
  for (std::size_t i = 0; i < sec.tokens.size(); ++i) {
    const Token& t = sec.tokens[i];
    if (t.kind != Token::DatePart && t.kind != Token::Elapsed) continue;
    const char part = t.text[0];
    if (t.kind == Token::DatePart && (part == 'y' || part == 'd' || part == 'a')) return true;
    if (t.kind == Token::DatePart && part == 'm') {
      const Token* next = nullptr;
      for (std::size_t j = i + 1; j < sec.tokens.size() && !next; ++j)
        if (sec.tokens[j].kind == Token::DatePart || sec.tokens[j].kind == Token::Elapsed) next = &sec.tokens[j];
      const bool afterHour = previous && previous->text[0] == 'h';
      const bool beforeSeconds = next && next->text[0] == 's';
      if (t.text.size() > 2 || (!afterHour && !beforeSeconds)) return true;
    }
    previous = &t;
  }
  return false;
}

std::string FormatCellText(const vb::Variant& value, const std::string& formatCode, bool dates1904) {
  if (value.IsEmpty() || value.IsNull()) return "";
  if (value.IsError()) return ErrorText(value.AsErrorCode());
  if (value.IsBool()) return value.AsBool() ? "TRUE" : "FALSE";
  std::vector<std::string> sections = SplitSections(formatCode);
  if (value.IsString()) {
    std::string textSection;
    if (sections.size() >= 4) textSection = sections[3];
    else if (sections.size() == 1 && sections[0].find('@') != std::string::npos) textSection = sections[0];
    else return value.AsString();
    std::string out;
    for (const Token& t : Tokenize(textSection).tokens) {
      if (t.kind == Token::Text) out += value.AsString();
      else if (t.kind == Token::Literal) out += t.text;
    }
    return out;
  }
  if (value.IsArray()) return "";
  double v = value.NumberOrZero();
  if (IsGeneral(formatCode)) {
    if (value.IsDate()) {
      double whole = std::floor(v);
      Section s = Tokenize(whole == v ? "yyyy/m/d" : (whole == 0 ? "h:mm:ss" : "yyyy/m/d h:mm"));
      return FormatDateSection(v, s, dates1904);
    }
    return GeneralNumberText(v);
  }
  if (sections.size() == 1 && vb::AsciiLower(sections[0]) == "@") return GeneralNumberText(v);
  std::size_t index = 0;
  bool negativeSection = false;
  if (v < 0 && sections.size() >= 2) index = 1, negativeSection = true;
  else if (v == 0 && sections.size() >= 3) index = 2;
  Section sec = Tokenize(sections[index]);
  if (sec.empty) return "";
  if (IsGeneral(sections[index])) {
    std::string s = GeneralNumberText(negativeSection ? -v : v);
    return s;
  }
  if (sec.isDate) return FormatDateSection(v, sec, dates1904);
  double shown = negativeSection ? -v : v;
  bool minus = shown < 0;
  std::string text = FormatNumberSection(std::fabs(shown), sec);
  // No minus for a value that shows as zero.
  bool allZero = text.find_first_of("123456789") == std::string::npos;
  if (minus && !allZero) text = "-" + text;
  return text;
}

}  // namespace xl

/*
 * Converts Variants to and from text, numbers, Currency and dates in the manner of VB's functions.
 * Numbers in text go through TryParseNumber, which wants the whole text to be a number, or through
 * Val, which takes the leading part it can read. Dates in text go through NormaliseDateText, one
 * regular expression and the helpers NumericDay, NamedDay and TimeOfDay. The Try functions report
 * unreadable text by returning false, while CDbl and ToDateSerial raise a RuntimeError. CLng,
 * CInt, CCur and CBool build on CDbl, so a change there reaches them too.
 */
#include "platform/vb/convert.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <regex>

#include "platform/vb/compare.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace vb {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// scaled counts ten-thousandths: 12500 gives 1 and 2500, so "1.25", and -5 gives "-0.0005". The
// magnitude is formed in unsigned arithmetic, because the lowest signed value has no positive
// counterpart. frac is not zero where its trailing zeros are stripped, so that loop stops at a
// digit.
std::string CurrencyText(CurrencyValue c) {
  const bool negative = c.scaled < 0;
  const unsigned long long a =
      negative ? 0ULL - static_cast<unsigned long long>(c.scaled) : static_cast<unsigned long long>(c.scaled);
  std::string text = std::to_string(a / 10000);
  unsigned long long frac = a % 10000;
  if (frac != 0) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04llu", frac);
    std::string f = buf;
    while (f.back() == '0') f.pop_back();
    text += "." + f;
  }
  return negative ? "-" + text : text;
}

// "&H…" / "&O…" digits to their value: four hex (six octal) digits or fewer make a 16-bit Integer,
// eight hex (eleven octal) or fewer a 32-bit Long. A value beyond 32 bits overflows, however many
// digits it has: it is checked as it grows, so that it cannot wrap around.
double RadixValue(std::string_view digits, int radix) {
  unsigned long long v = 0;
  for (char c : digits) {
    v = v * static_cast<unsigned>(radix) +
        static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                  ? c - '0'
                                  : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
    if (v > 0xFFFFFFFFULL) throw RuntimeError(kOverflow);
  }
  // Size and digit count both choose the width: "FFFF" has four digits and becomes the Integer -1,
  // while "0FFFF" has five and stays 65535. "FFFFFFFF" becomes the Long -1.
  if (v <= 0xFFFF && digits.size() <= (radix == 16 ? 4u : 6u))
    return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

bool IsRadixDigit(char c, int radix) {
  if (radix == 16) return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  return c >= '0' && c <= '7';
}

// "&H1F" / "&O17" as a whole; nullopt when the text is not of that form. A value beyond 32 bits
// raises overflow (6).
std::optional<double> ParseRadix(std::string_view s) {
  if (s.size() < 3 || s[0] != '&') return std::nullopt;
  const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
  const int radix = kind == 'H' ? 16 : (kind == 'O' ? 8 : 0);
  if (radix == 0) return std::nullopt;
  std::string_view digits = s.substr(2);
  for (char c : digits)
    if (!IsRadixDigit(c, radix)) return std::nullopt;
  return RadixValue(digits, radix);
}

double CheckedDateSerial(double d) {
  if (d < -657434.0 || d >= 2958466.0) throw RuntimeError(kOverflow);
  return d;
}

// Takes the digit count besides the value: "29" gives 2029 and "30" gives 1930, while "0029" stays
// 29, which ValidDay then refuses as below 100.
int ExpandYear(int y, std::size_t digits) {
  if (digits <= 2) return y < 30 ? 2000 + y : 1900 + y;
  return y;
}

// The lengths of the months are not listed here: the date is turned into a serial and split again,
// and 31 April is refused because it comes back in May.
bool ValidDay(int y, int m, int d) {
  if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  return SplitDate(SerialOfDay(y, m, d)).month == m;
}

// 1…12 for an English month name, full or in three letters (any case); 0 otherwise.
int MonthOfName(std::string_view name) {
  for (int month = 1; month <= 12; ++month) {
    const std::string full = MonthName(month);
    if (StrComp(name, full, CompareMethod::Text) == 0 ||
        StrComp(name, full.substr(0, 3), CompareMethod::Text) == 0 ||
        (month == 9 && StrComp(name, "Sept", CompareMethod::Text) == 0))
      return month;
  }
  return 0;
}

int CurrentYear() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_year + 1900;
}

// A numeric date a-b[-c]. Three parts are read year-month-day first (the Chinese system's order),
// then month-day-year, then day-month-year; a part of three or four digits can only be the year.
// Two parts are year-month or month-year when one of them is such a year, else month-day of this year.
bool NumericDay(const std::string& a, const std::string& b, const std::string& c, double& day) {
  // tryDay writes day only when the date is valid, so a failed order leaves nothing behind for the
  // next. "3/4/5" is read as 5 April 2003 at the first try; "1/13/25" fails there on month 13 and
  // becomes 13 January 2025 at the second; "13/5/2025" reaches the third and is 13 May 2025.
  auto tryDay = [&](const std::string& yearText, int month, int d) {
    const int year = ExpandYear(std::stoi(yearText), yearText.size());
    if (!ValidDay(year, month, d)) return false;
    day = SerialOfDay(year, month, d);
    return true;
  };
  // stoi cannot fail on these: the pattern in TryParseDate lets through one to four digits.
  const int x = std::stoi(a), y = std::stoi(b);
  if (c.empty()) {
    if (a.size() >= 3) return tryDay(a, y, 1);
    if (b.size() >= 3) return tryDay(b, x, 1);
    return tryDay(std::to_string(CurrentYear()), x, y);
  }
  const int z = std::stoi(c);
  if (c.size() <= 2 && tryDay(a, y, z)) return true;
  return a.size() <= 2 && (tryDay(c, x, y) || tryDay(c, y, x));
}

bool NamedDay(const std::string& monthName, const std::string& first, const std::string& second,
              double& day) {
  const int month = MonthOfName(monthName);
  if (month == 0) return false;
  int d = std::stoi(first), year;
  // Without a second number the digit count decides: "Jan 25" is 25 January of this year, "Jan
  // 2025" the first day of that month in 2025.
  if (second.empty()) {
    if (first.size() >= 3) {  // "Jan 2025"
      year = d;
      d = 1;
    } else {
      year = CurrentYear();
    }
  } else {
    year = ExpandYear(std::stoi(second), second.size());
  }
  if (!ValidDay(year, month, d)) return false;
  day = SerialOfDay(year, month, d);
  return true;
}

bool TimeOfDay(const std::string& h, const std::string& m, const std::string& s, std::string ampm,
               double& time) {
  int hour = std::stoi(h);
  const int minute = m.empty() ? 0 : std::stoi(m);
  const double second = s.empty() ? 0 : std::stod(s);
  for (auto& c : ampm) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!ampm.empty()) {
    // With a marker the hour is on the twelve-hour clock: 12 AM becomes 0, 12 PM stays 12, 1 PM
    // becomes 13, and 13 PM is refused.
    if (hour < 1 || hour > 12) return false;
    if (ampm[0] == 'P' && hour < 12) hour += 12;
    if (ampm[0] == 'A' && hour == 12) hour = 0;
  }
  if (hour > 23 || minute > 59 || second >= 60) return false;
  // Fractions of a second are rounded after the range test, so 10:00:59.6 passes and gives
  // 10:01:00.
  time = (hour * 3600.0 + minute * 60.0 + std::round(second)) / 86400.0;
  return true;
}

// The Chinese date and time words become the separators the parser reads.
std::string NormaliseDateText(std::string_view text) {
  // "2025年1月5日" becomes "2025/1/5", and "下午3:30" becomes "3:30 PM": the marker is cut from its
  // place and set at the end, where the pattern expects it.
  std::string s(TrimBlanks(text));
  const std::pair<const char*, const char*> words[] = {
      {"年", "/"}, {"月", "/"}, {"日", " "}, {"号", " "}, {"时", ":"}, {"点", ":"}, {"分", ":"},
      {"秒", " "}};
  for (auto [from, to] : words) s = Replace(s, from, to);
  // 上午 and 下午 stand before the time; the parser reads AM and PM after it.
  for (auto [word, marker] : {std::pair{"上午", " AM"}, std::pair{"下午", " PM"}}) {
    if (InStr(s, word) > 0) {
      s = Replace(s, word, " ");
      s = Trim(s) + marker;
    }
  }
  s = Trim(s);
  // "2025/1/5/" (a trailing 月 or 日 separator) and "13:04:" lose the trailing separator.
  while (!s.empty() && (s.back() == '/' || s.back() == ':' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

std::string NumberText(double d) {
  // Zero is caught first because %G would write a negative zero as "-0". Fifteen digits hide
  // binary noise: 0.1 + 0.2 gives "0.3", and 1e15 gives "1E+15".
  if (d == 0) return "0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15G", d);
  return buf;
}

std::string CStr(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty: return "";
    case VarType::Null: throw RuntimeError(kInvalidUseOfNull);
    case VarType::Boolean: return v.AsBool() ? "True" : "False";
    case VarType::Long: return std::to_string(v.AsLong());
    case VarType::Double: return NumberText(v.AsDouble());
    case VarType::Currency: return CurrencyText(v.AsCurrency());
    case VarType::Date: return GeneralDateText(v.AsDateSerial());
    case VarType::String: return v.AsString();
    case VarType::Error: return "Error " + std::to_string(v.AsErrorCode());
    default: throw RuntimeError(kTypeMismatch);
  }
}

std::string Str(const Variant& v) {
  if (v.IsNull()) return "";
  if (v.IsDate() || v.IsError()) return CStr(v);
  // CDbl is called even for a Long or Currency, whose exact text is then used instead of its
  // value; for arrays and unreadable texts it raises the error. A leading blank stands where the
  // minus sign would: 0.5 gives " .5", -0.5 gives "-.5".
  const double d = CDbl(v);
  std::string text = v.IsLong() ? std::to_string(v.AsLong())
                     : v.IsCurrency() ? CurrencyText(v.AsCurrency())
                                      : NumberText(d);
  const bool negative = text[0] == '-';
  const std::size_t digits = negative ? 1 : 0;
  if (text.compare(digits, 2, "0.") == 0) text.erase(digits, 1);
  return negative ? text : " " + text;
}

double Val(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
  if (s.size() >= 2 && s[0] == '&') {
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
    const int radix = kind == 'H' ? 16 : (kind == 'O' ? 8 : 0);
    if (radix != 0) {
      std::size_t n = 2;
      while (n < s.size() && IsRadixDigit(s[n], radix)) ++n;
      if (n == 2) return 0;
      return RadixValue(std::string_view(s).substr(2, n - 2), radix);
    }
    return 0;
  }
  std::string number;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { number.push_back(s[i++]); digits = true; }
  if (i < s.size() && s[i] == '.') {
    number.push_back(s[i++]);
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { number.push_back(s[i++]); digits = true; }
  }
  if (!digits) return 0;
  // An exponent counts only with at least one digit: "2e" and "2e+" give 2, where TryParseNumber
  // refuses such a text. D is written as e because strtod knows no D.
  if (i < s.size() && std::strchr("eEdD", s[i]) != nullptr) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
    const std::size_t start = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) exponent.push_back(s[j++]);
    if (j > start) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  if (std::isinf(value)) throw RuntimeError(kOverflow);
  return value;
}

bool TryParseNumber(std::string_view text, double& value) {
  const std::string_view s = TrimBlanks(text);
  try {
    if (auto radix = ParseRadix(s)) {
      value = *radix;
      return true;
    }
  } catch (const RuntimeError&) {
    return false;  // "&H" digits beyond 32 bits read as no number, as "1e999" does
  }
  std::string number;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
  while (i < s.size() && IsBlank(s[i])) ++i;  // "- 5" is a number
  bool digits = false;
  // Commas are dropped wherever they stand after the first digit: "1,234" gives 1234 and "1,2,3"
  // gives 123, while ",5" is refused.
  while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == ',' && digits))) {
    if (s[i] != ',') {
      number.push_back(s[i]);
      digits = true;
    }
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    number.push_back(s[i++]);
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      number.push_back(s[i++]);
      digits = true;
    }
  }
  if (!digits) return false;
  if (i < s.size() && std::strchr("eEdD", s[i]) != nullptr) {
    number.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
    const std::size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) number.push_back(s[i++]);
    if (i == start) return false;
  }
  if (i != s.size()) return false;
  value = std::strtod(number.c_str(), nullptr);
  return !std::isinf(value);
}

bool TryParseDate(std::string_view text, double& serial) {
  // The groups are numbered across both parts, so a new capturing group shifts the numbers after
  // it, and with them the m[…] indexes below. \2 repeats the first separator: "2025-1-5" matches,
  // "2025-1/5" does not.
  static const std::string datePart =
      R"((?:(\d{1,4})\s*([-/.])\s*(\d{1,2})(?:\s*\2\s*(\d{1,4}))?)"  // 1-4: numeric
      R"(|([A-Za-z]{3,9})\.?[\s-]*(\d{1,4})(?:,?[\s-]+(\d{1,4}))?)"   // 5-7: Jan 5, 2025
      R"(|(\d{1,2})[\s-]*([A-Za-z]{3,9})\.?(?:,?[\s-]+(\d{1,4}))?))";  // 8-10: 5-Jan-2025
  static const std::string timePart =
      R"((?:(\d{1,2})\s*:\s*(\d{1,2})(?:\s*:\s*(\d{1,2}(?:\.\d*)?))?\s*(AM|PM|A|P)?)"  // 11-14
      R"(|(\d{1,2})\s*(AM|PM|A|P)))";                                                  // 15-16
  // Both parts are optional, so "2025/1/5", "13:04" and "2025/1/5 13:04" match alike. The raw text
  // between them closes the date's group and opens the time's. Being static, the pattern is
  // compiled once, on the first call.
  static const std::regex pattern("^(?:" + datePart + R"()?\s*(?:)" + timePart + ")?$",
                                  std::regex::icase | std::regex::ECMAScript);
  const std::string s = NormaliseDateText(text);
  if (s.empty() || s.size() > 64) return false;
  std::smatch m;
  if (!std::regex_match(s, m, pattern)) return false;
  const bool hasDate = m[1].matched || m[5].matched || m[8].matched;
  const bool hasTime = m[11].matched || m[15].matched;
  if (!hasDate && !hasTime) return false;
  // "2025.1" and "1.5" are numbers, not dates: a point separates only full dates.
  if (m[1].matched && m[2].str() == "." && !m[4].matched) return false;
  double day = 0, time = 0;
  if (m[1].matched && !NumericDay(m[1], m[3], m[4], day)) return false;
  if (m[5].matched && !NamedDay(m[5], m[6], m[7], day)) return false;
  if (m[8].matched && !NamedDay(m[9], m[8], m[10], day)) return false;
  if (m[11].matched && !TimeOfDay(m[11], m[12], m[13], m[14], time)) return false;
  if (m[15].matched && !TimeOfDay(m[15], "", "", m[16], time)) return false;
  // A date alone leaves the time at 0 and a time alone leaves the day at 0, so "6:00 PM" comes
  // here as day 0 and time 0.75.
  serial = CombineDateTime(day, time);
  return true;
}

double CDbl(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty: return 0;
    case VarType::Null: throw RuntimeError(kInvalidUseOfNull);
    case VarType::String: {
      double d;
      if (TryParseNumber(v.AsString(), d)) return d;
      // "&H" digits beyond 32 bits overflow (6) rather than mismatch.
      if (auto radix = ParseRadix(TrimBlanks(v.AsString()))) return *radix;
      throw RuntimeError(kTypeMismatch);
    }
    case VarType::Error:
    case VarType::Array: throw RuntimeError(kTypeMismatch);
    default: return v.NumberOrZero();
  }
}

long CLng(const Variant& v) {
  if (v.IsLong()) {
    if (v.AsLong() < INT32_MIN || v.AsLong() > INT32_MAX) throw RuntimeError(kOverflow);
    return static_cast<long>(v.AsLong());
  }
  const double r = std::nearbyint(CDbl(v));  // the default rounding mode: half to even
  // Rounding comes before the range test: 2147483647.4 passes, 2147483647.5 overflows. The negated
  // form also turns away NaN, for which both comparisons are false.
  if (!(r >= INT32_MIN && r <= INT32_MAX)) throw RuntimeError(kOverflow);
  return static_cast<long>(r);
}

int CInt(const Variant& v) {
  const double r = v.IsLong() ? static_cast<double>(v.AsLong()) : std::nearbyint(CDbl(v));
  if (!(r >= INT16_MIN && r <= INT16_MAX)) throw RuntimeError(kOverflow);
  return static_cast<int>(r);
}

Variant CCur(const Variant& v) {
  if (v.IsCurrency()) return v;
  const double scaled = std::nearbyint(CDbl(v) * 10000.0);
  // The limit is 2 to the power 63 and is itself excluded, which keeps the cast to int64 in range;
  // as an amount it is about 922337203685477.58.
  if (!(std::fabs(scaled) < 9.2233720368547758e18)) throw RuntimeError(kOverflow);
  return Variant(CurrencyValue{static_cast<std::int64_t>(scaled)});
}

bool CBool(const Variant& v) {
  if (v.IsString()) {
    const std::string_view s = TrimBlanks(v.AsString());
    if (StrComp(s, "True", CompareMethod::Text) == 0) return true;
    if (StrComp(s, "False", CompareMethod::Text) == 0) return false;
  }
  // Other texts are read as numbers: "2" gives True, "0" gives False, and "yes" raises a type
  // mismatch. Null raises its error here.
  return CDbl(v) != 0;
}

Variant CDate(const Variant& v) {
  if (v.IsDate()) return v;
  return Variant::Date(ToDateSerial(v));
}

double ToDateSerial(const Variant& v) {
  switch (v.Type()) {
    case VarType::Date: return v.AsDateSerial();
    case VarType::Null: throw RuntimeError(kInvalidUseOfNull);
    case VarType::String: {
      double serial;
      // A text must read as a date: "45000" as a text is a type mismatch, though the number 45000
      // is taken as a serial.
      if (TryParseDate(v.AsString(), serial)) return serial;
      throw RuntimeError(kTypeMismatch);
    }
    case VarType::Error:
    case VarType::Array: throw RuntimeError(kTypeMismatch);
    default: return CheckedDateSerial(v.NumberOrZero());
  }
}

bool IsNumeric(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Long:
    case VarType::Double:
    case VarType::Currency: return true;
    case VarType::String: {
      double d;
      return TryParseNumber(v.AsString(), d);
    }
    // Dates are not numeric here, although CDbl converts them; nor are Null, errors and arrays.
    default: return false;
  }
}

bool IsDate(const Variant& v) {
  if (v.IsDate()) return true;
  // Numbers are not dates here, although CDate takes them.
  if (!v.IsString()) return false;
  double serial;
  return TryParseDate(v.AsString(), serial);
}

int VarTypeOf(const Variant& v) {
  // Arrays add 12, the number VB gives Variant, as the type of their elements; TypeName calls the
  // same value "Variant()".
  return v.IsArray() ? static_cast<int>(VarType::Array) + 12 : static_cast<int>(v.Type());
}

std::string TypeName(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Boolean: return "Boolean";
    case VarType::Long: return "Long";
    case VarType::Double: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::Date: return "Date";
    case VarType::String: return "String";
    case VarType::Error: return "Error";
    default: return "Variant()";
  }
}

}  // namespace vb

// Text functions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system/regional_settings.h"
#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/cp936.h"
#include "platform/vb/strings.h"
#include "platform/vb/utf8.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/formula/number_text.h"
#include "platform/xl/model/address.h"

namespace xl::formula {
namespace {

// The characters of a text, each with the bytes it takes in the double-byte code page (the B
// functions count those: two for a Chinese character, one for ASCII).
struct Character {
  std::string_view text;
  long bytes;
};
std::vector<Character> Characters(std::string_view s) {
  std::vector<Character> out;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t start = pos;
    vb::NextCodePoint(s, pos);
    const std::string_view ch = s.substr(start, pos - start);
    out.push_back({ch, ch.size() == 1 ? 1 : vb::LenB(ch)});
  }
  return out;
}

// The characters of a text from position start (1-based) on, length of them, counted in characters
// or (bytes) in bytes; a double-byte character cut in two by either end becomes a blank.
std::string Slice(std::string_view s, long start, long length, bool bytes) {
  if (!bytes) return vb::Mid(s, start, length);
  std::string out;
  const long first = start, last = start + length - 1;  // byte positions kept
  long at = 1;
  for (const Character& c : Characters(s)) {
    const long end = at + c.bytes - 1;
    if (at >= first && end <= last) out += c.text;
    else if (end >= first && at <= last) out += ' ';
    at = end + 1;
    if (at > last) break;
  }
  return out;
}

long LengthOf(std::string_view s, bool bytes) { return bytes ? vb::LenB(s) : vb::Len(s); }

template <bool bytes>
Value Len(const Args& a, const Context& cx) {
  std::string s;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err)) return Error(err);
  return Value::Of(static_cast<double>(LengthOf(s, bytes)));
}

// LEFT and RIGHT (a count of 1 when left out), in characters or bytes.
template <bool right, bool bytes>
Value Side(const Args& a, const Context& cx) {
  std::string s;
  long long n = 1;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err) || !WholeArg(a, 1, cx, 1, n, err)) return Error(err);
  if (n < 0) return Error(kErrValue);
  const long length = LengthOf(s, bytes);
  n = std::min<long long>(n, length);
  return Value::Of(Slice(s, right ? length - static_cast<long>(n) + 1 : 1, static_cast<long>(n), bytes));
}

template <bool bytes>
Value Mid(const Args& a, const Context& cx) {
  std::string s;
  long long start = 0, n = 0;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err) || !WholeArg(a, 1, cx, 0, start, err) || !WholeArg(a, 2, cx, 0, n, err))
    return Error(err);
  if (start < 1 || n < 0) return Error(kErrValue);
  const long length = LengthOf(s, bytes);
  if (start > length) return Value::Of(std::string());
  return Value::Of(Slice(s, static_cast<long>(start), static_cast<long>(std::min<long long>(n, length)), bytes));
}

// REPLACE: count characters (bytes) from position start replaced by a new text.
template <bool bytes>
Value Replace(const Args& a, const Context& cx) {
  std::string s, with;
  long long start = 0, n = 0;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err) || !WholeArg(a, 1, cx, 0, start, err) || !WholeArg(a, 2, cx, 0, n, err) ||
      !TextArg(a, 3, cx, with, err))
    return Error(err);
  if (start < 1 || n < 0) return Error(kErrValue);
  const long length = LengthOf(s, bytes);
  start = std::min<long long>(start, length + 1);
  const long long after = std::min<long long>(start + n, length + 1);
  return TextResult(Slice(s, 1, static_cast<long>(start - 1), bytes) + with +
                    Slice(s, static_cast<long>(after), static_cast<long>(length - after + 1), bytes));
}

Value Concatenate(const Args& a, const Context& cx) {
  std::string out, s;
  int err = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!TextArg(a, i, cx, s, err)) return Error(err);
    out += s;
  }
  return TextResult(std::move(out));
}

// The texts of the arguments from..to (exclusive), references and arrays item by item (empty cells
// as ""), each with how many places in a row hold it; false with the first error met.
bool ForEachText(const Args& a, std::size_t from, std::size_t to, const Context& cx,
                 const std::function<void(const std::string&, long long)>& add, int& err) {
  for (std::size_t i = from; i < to && !err; ++i)
    ForEachRun(a[i], cx, [&](const vb::Variant& v, long long count) {
      if (v.IsError()) err = v.AsErrorCode();
      else add(ToText(v), count);
      return err == 0;
    });
  return err == 0;
}

// A text that grows by pieces up to the longest a cell holds: past that it keeps no more, and the
// result is #VALUE!.
class LongText {
 public:
  // Adds a piece n times; false once the text is too long.
  bool Add(const std::string& piece, long long n = 1) {
    for (long long k = 0; k < n && !tooLong_; ++k) {
      text_ += piece;
      // Past three bytes for every character a cell may hold, the text holds more of them.
      tooLong_ = text_.size() > 3 * kMaxTextLength;
    }
    return !tooLong_;
  }
  Value Result() { return tooLong_ ? Error(kErrValue) : TextResult(std::move(text_)); }

 private:
  std::string text_;
  bool tooLong_ = false;
};

Value Concat(const Args& a, const Context& cx) {
  LongText out;
  int err = 0;
  if (!ForEachText(a, 0, a.size(), cx, [&](const std::string& t, long long n) { if (!t.empty()) out.Add(t, n); }, err))
    return Error(err);
  return out.Result();
}

// TEXTJOIN: the texts with the delimiters between them (several delimiters are taken in turn),
// empty texts left out when asked.
Value TextJoin(const Args& a, const Context& cx) {
  // The delimiters as runs: each text and the count of delimiters up to its run's end.
  std::vector<std::pair<std::string, long long>> delimiters;
  long long count = 0;
  bool skipEmpty = false;
  int err = 0;
  auto delimiter = [&](const std::string& t, long long n) { delimiters.emplace_back(t, count += n); };
  if (!ForEachText(a, 0, 1, cx, delimiter, err) || !BoolArg(a, 1, cx, false, skipEmpty, err)) return Error(err);
  auto nth = [&](long long i) -> const std::string& {
    const long long at = i % count;
    return std::upper_bound(delimiters.begin(), delimiters.end(), at,
                            [](long long x, const auto& run) { return x < run.second; })->first;
  };
  LongText out;
  long long joined = 0;
  auto join = [&](const std::string& t, long long n) {
    if (skipEmpty && t.empty()) return;
    for (long long k = 0; k < n && (joined == 0 || count == 0 || out.Add(nth(joined - 1))) && out.Add(t); ++k) ++joined;
  };
  if (!ForEachText(a, 2, a.size(), cx, join, err)) return Error(err);
  return out.Result();
}

// A function of one text giving a text.
template <std::string (*F)(std::string_view)>
Value OfText(const Args& a, const Context& cx) {
  std::string s;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err)) return Error(err);
  return Value::Of(F(s));
}

std::string Upper(std::string_view s) { return vb::UCase(s); }
std::string Lower(std::string_view s) { return vb::LCase(s); }

// PROPER: a letter after one that is no letter in capitals, every other letter small.
std::string Proper(std::string_view s) {
  std::string out;
  bool afterLetter = false;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t start = pos;
    const char32_t cp = vb::NextCodePoint(s, pos);
    const std::string_view ch = s.substr(start, pos - start);
    const bool letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || cp >= 0x80;
    out += letter ? (afterLetter ? vb::LCase(ch) : vb::UCase(ch)) : std::string(ch);
    afterLetter = letter;
  }
  return out;
}

// TRIM: no blanks at either end, and one blank in place of each run of them inside.
std::string TrimText(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// CLEAN: without the control characters 0 to 31.
std::string Clean(std::string_view s) {
  std::string out;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 32) out += c;
  return out;
}

// ASC and DBCS: full-width Latin letters, digits and signs (and the ideographic space) to their
// half-width forms and back.
std::string Width(std::string_view s, bool toHalf) {
  std::string out;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t start = pos;
    const char32_t cp = vb::NextCodePoint(s, pos);
    if (toHalf && cp >= 0xFF01 && cp <= 0xFF5E) out += static_cast<char>(cp - 0xFEE0);
    else if (toHalf && cp == 0x3000) out += ' ';
    else if (!toHalf && cp >= 0x21 && cp <= 0x7E) out += vb::Utf8Of(cp + 0xFEE0);
    else if (!toHalf && cp == ' ') out += vb::Utf8Of(0x3000);
    else out += s.substr(start, pos - start);
  }
  return out;
}
std::string Asc(std::string_view s) { return Width(s, true); }
std::string Dbcs(std::string_view s) { return Width(s, false); }

Value Rept(const Args& a, const Context& cx) {
  std::string s;
  long long n = 0;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err) || !WholeArg(a, 1, cx, 0, n, err)) return Error(err);
  if (n < 0 || static_cast<double>(n) * static_cast<double>(vb::Len(s)) > kMaxTextLength) return Error(kErrValue);
  if (s.empty()) return Value::Of(std::string());
  std::string out;
  for (long long i = 0; i < n; ++i) out += s;
  return Value::Of(out);
}

Value Exact(const Args& a, const Context& cx) {
  std::string x, y;
  int err = 0;
  if (!TextArg(a, 0, cx, x, err) || !TextArg(a, 1, cx, y, err)) return Error(err);
  return Value::Of(x == y);
}

// SUBSTITUTE: every occurrence of a text, or only the n-th, replaced.
Value Substitute(const Args& a, const Context& cx) {
  std::string s, from, to;
  long long instance = 0;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err) || !TextArg(a, 1, cx, from, err) || !TextArg(a, 2, cx, to, err) ||
      !WholeArg(a, 3, cx, 0, instance, err))
    return Error(err);
  if (Given(a, 3) && instance < 1) return Error(kErrValue);
  if (from.empty()) return Value::Of(s);
  std::string out;
  std::size_t at = 0;
  long long seen = 0;
  for (std::size_t found; (found = s.find(from, at)) != std::string::npos; at = found + from.size()) {
    out.append(s, at, found - at);
    out += (instance == 0 || ++seen == instance) ? to : from;
  }
  out.append(s, at);
  return TextResult(std::move(out));
}

// The characters CHAR gives for 128 to 159 (Windows' Western code page); 160 to 255 are Latin-1.
constexpr char32_t kHighCodes[32] = {0x20AC, 0x81, 0x201A, 0x192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x2C6, 0x2030, 0x160, 0x2039, 0x152, 0x8D, 0x17D, 0x8F,
                                     0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x2DC, 0x2122, 0x161, 0x203A, 0x153, 0x9D, 0x17E, 0x178};

// CHAR and CODE count in the code page of the computer's regional format: the Western one of the
// host's own (a character beyond it has its double-byte code), of en-US, de-CH, de-DE and the other
// Western regions, the Cyrillic one of ru-RU, the Central European one of pl-PL, the double-byte ones
// of ja-JP, zh-CN, zh-TW and ko-KR.
Value Char(const Args& a, const Context& cx) {
  long long n = 0;
  int err = 0;
  if (!WholeArg(a, 0, cx, 0, n, err)) return Error(err);
  if (n < 1 || n > 255) return Error(kErrValue);
  const int codePage = sys::Regional().codePage;
  if (codePage != 1252 && n >= 128) return Value::Of(vb::FromCodePage(std::string(1, static_cast<char>(n)), codePage));
  return Value::Of(vb::Utf8Of(n >= 128 && n < 160 ? kHighCodes[n - 128] : static_cast<char32_t>(n)));
}

Value Code(const Args& a, const Context& cx) {
  std::string s;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err)) return Error(err);
  if (s.empty()) return Error(kErrValue);
  std::size_t pos = 0;
  const char32_t cp = vb::NextCodePoint(s, pos);
  const sys::RegionalSettings& region = sys::Regional();
  if (region.codePage != 1252) {
    // The character's byte in the region's code page, its two bytes as one code in a double-byte
    // one; "?" (63) for one the code page lacks.
    const std::string bytes = vb::ToCodePage(s.substr(0, pos), region.codePage);
    if (bytes.size() == 2)
      return Value::Of(static_cast<double>(static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1])));
    return Value::Of(static_cast<double>(bytes.empty() ? 63 : static_cast<unsigned char>(bytes[0])));
  }
  for (int i = 0; i < 32; ++i)
    if (kHighCodes[i] == cp) return Value::Of(static_cast<double>(128 + i));
  if (cp < 256) return Value::Of(static_cast<double>(cp));
  // Beyond the Western code page: the double-byte code page's code on the host's own computer, "?"
  // on one set to a region whose code page is the Western one alone.
  if (sys::RegionalChosen()) return Value::Of(63.0);
  return Value::Of(static_cast<double>(vb::Asc(s) & 0xFFFF));
}

Value UniChar(const Args& a, const Context& cx) {
  long long n = 0;
  int err = 0;
  if (!WholeArg(a, 0, cx, 0, n, err)) return Error(err);
  if (n < 1 || n > 0x10FFFF) return Error(kErrValue);
  if (n >= 0xD800 && n <= 0xDFFF) return Error(kErrNA);
  return Value::Of(vb::Utf8Of(static_cast<char32_t>(n)));
}

Value Unicode(const Args& a, const Context& cx) {
  std::string s;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err)) return Error(err);
  if (s.empty()) return Error(kErrValue);
  std::size_t pos = 0;
  return Value::Of(static_cast<double>(vb::NextCodePoint(s, pos)));
}

Value T(const Args& a, const Context& cx) {
  const vb::Variant v = ArgValue(a, 0, cx);
  if (v.IsError()) return Value::Of(v);
  return Value::Of(v.IsString() ? v : vb::Variant(std::string()));
}

Value ValueOf(const Args& a, const Context& cx) {
  const vb::Variant v = ArgValue(a, 0, cx);
  if (v.IsError()) return Value::Of(v);
  if (v.IsEmpty()) return Value::Of(0.0);
  if (v.IsNumber() || v.IsDate()) return Value::Of(v.NumberOrZero());
  double x = 0;
  if (v.IsString() && NumberOfText(v.AsString(), Dates1904(cx), x)) return Value::Of(x);
  return Error(kErrValue);
}

// NUMBERVALUE: a number text with the given decimal and group separators (those of the computer's
// regional format when not given); blanks anywhere are left out, and each "%" at its end divides by
// 100.
Value NumberValue(const Args& a, const Context& cx) {
  std::string s, decimal = sys::Regional().decimal, group = sys::Regional().thousands;
  int err = 0;
  if (!TextArg(a, 0, cx, s, err) || (Given(a, 1) && !TextArg(a, 1, cx, decimal, err)) ||
      (Given(a, 2) && !TextArg(a, 2, cx, group, err)))
    return Error(err);
  if (decimal.empty()) return Error(kErrValue);
  const char dec = decimal.front();
  std::string plain;
  double scale = 1;
  bool seenDecimal = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '%') {
      scale /= 100;
      continue;
    }
    if (scale != 1) return Error(kErrValue);  // something after a percent sign
    if (c == dec) {
      if (seenDecimal) return Error(kErrValue);
      seenDecimal = true;
      plain += '.';
    } else if (!group.empty() && group.find(c) != std::string::npos) {
      if (seenDecimal) return Error(kErrValue);
    } else {
      plain += c;
    }
  }
  if (plain.empty()) return Value::Of(0.0);
  double x = 0;
  if (!vb::TryParseNumber(plain, x)) return Error(kErrValue);
  return Number(x * scale);
}

// The digits of a number that is not negative, with `places` decimals, from its 15 significant
// digits: the digits past them are 0, as the program writes numbers (FIXED(2^53+1) ends in
// "…990.00").
std::string FixedDigits(double v, int places) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", v);  // d.dddddddddddddde±x
  const std::string mantissa = std::string(1, buf[0]) + std::string(buf + 2, 14);
  const int exponent = v == 0 ? 0 : std::atoi(std::strchr(buf, 'e') + 1);
  std::string whole = "0", decimals;
  if (exponent >= 0) {
    const std::size_t n = static_cast<std::size_t>(exponent) + 1;
    whole = n <= mantissa.size() ? mantissa.substr(0, n) : mantissa + std::string(n - mantissa.size(), '0');
    if (n < mantissa.size()) decimals = mantissa.substr(n);
  } else {
    decimals = std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  }
  decimals.resize(static_cast<std::size_t>(places), '0');
  return places > 0 ? whole + "." + decimals : whole;
}

// A number rounded to decimals (negative: to tens, hundreds…) with the group separators or not, in
// the separators of the computer's regional format ("1,234.35"; "1 234,35" under ru-RU).
std::string FixedText(double x, long long decimals, bool groups) {
  const sys::RegionalSettings& region = sys::Regional();
  const double rounded = RoundHalfAway(x, static_cast<double>(decimals));
  std::string digits = FixedDigits(std::fabs(rounded), static_cast<int>(std::max<long long>(decimals, 0)));
  std::size_t point = digits.find('.');
  if (point != std::string::npos) digits.replace(point, 1, region.decimal);
  else point = digits.size();
  if (groups)
    for (std::size_t i = point; i > 3; i -= 3) digits.insert(i - 3, region.thousands);
  return (rounded < 0 ? "-" : "") + digits;
}

bool FixedArgs(const Args& a, const Context& cx, double& x, long long& decimals, int& err) {
  // The number may be a text as VALUE reads it (an amount DOLLAR wrote among them).
  const vb::Variant number = ArgValue(a, 0, cx);
  if (number.IsString() ? !NumberOfText(number.AsString(), Dates1904(cx), x) : !NumberArg(a, 0, cx, 0, x, err)) {
    if (number.IsString()) err = kErrValue;
    return false;
  }
  if (!WholeArg(a, 1, cx, 2, decimals, err)) return false;
  if (decimals > 127) {
    err = kErrValue;
    return false;
  }
  return true;
}

Value Fixed(const Args& a, const Context& cx) {
  double x = 0;
  long long decimals = 2;
  bool noGroups = false;
  int err = 0;
  if (!FixedArgs(a, cx, x, decimals, err) || !BoolArg(a, 2, cx, false, noGroups, err)) return Error(err);
  return Value::Of(FixedText(x, decimals, !noGroups));
}

// An amount in the currency form of the computer's regional format: its symbol where the region
// places it, a negative amount in the region's negative form ("$" stands for the symbol, "1" for the
// number; the forms are numbered as the system numbers them).
std::string AmountText(const std::string& number, bool negative) {
  const sys::RegionalSettings& region = sys::Regional();
  const std::string_view form = negative ? sys::kNegativeCurrencyForms[std::clamp(region.negativeCurrency, 0, 15)]
                                         : sys::kPositiveCurrencyForms[std::clamp(region.currencyPlacement, 0, 3)];
  std::string out;
  for (char c : form) out += c == '$' ? region.currency : c == '1' ? number : std::string(1, c);
  return out;
}

// DOLLAR: the number as an amount of money, "$1,234.57", a negative one in brackets "($1,234.57)"
// (in the currency form of the computer's regional format: "SFr. -1'234.57", "-1 234,57р.").
Value Dollar(const Args& a, const Context& cx) {
  double x = 0;
  long long decimals = 2;
  int err = 0;
  if (!FixedArgs(a, cx, x, decimals, err)) return Error(err);
  const std::string text = FixedText(x, decimals, true);
  return Value::Of(text.front() == '-' ? AmountText(text.substr(1), true) : AmountText(text, false));
}

// TEXT: a value through a number format; a date format reads the number in the workbook's day
// count. A text that reads as a number is formatted as that number.
Value Text(const Args& a, const Context& cx) {
  std::string format;
  int err = 0;
  vb::Variant v = ArgValue(a, 0, cx);
  if (v.IsError()) return Value::Of(v);
  if (!TextArg(a, 1, cx, format, err)) return Error(err);
  if (!IsValidFormatCode(format)) return Error(kErrValue);
  double x = 0;
  if (v.IsString() && NumberOfText(v.AsString(), Dates1904(cx), x)) v = x;
  if (v.IsEmpty()) v = 0.0;
  if (v.IsBool()) v = ToText(v);
  if ((v.IsNumber() || v.IsDate()) && Dates1904(cx) && FormatShowsDay(format))
    v = HostDateSerial(v.NumberOrZero(), true);
  const sys::RegionalSettings& region = sys::Regional();
  return TextResult(FormatCellText(v, format, false, {region.decimal, region.thousands}));
}

// The byte position (1-based) of character position pos, and the character position of the
// character at or after byte position pos.
long BytePosition(std::string_view s, long pos) {
  long at = 1, chars = 1;
  for (const Character& c : Characters(s)) {
    if (chars++ >= pos) break;
    at += c.bytes;
  }
  return at;
}
long CharPosition(std::string_view s, long pos) {
  long at = 1, chars = 1;
  for (const Character& c : Characters(s)) {
    if (at >= pos) break;
    at += c.bytes;
    ++chars;
  }
  return chars;
}

// FIND (case counts, every character stands for itself) and SEARCH (case does not, wildcards
// count): the position of a text inside another, in characters or bytes.
Value Locate(const Args& a, const Context& cx, bool search, bool bytes) {
  std::string find, within;
  long long start = 1;
  int err = 0;
  if (!TextArg(a, 0, cx, find, err) || !TextArg(a, 1, cx, within, err) || !WholeArg(a, 2, cx, 1, start, err))
    return Error(err);
  if (start < 1 || start > LengthOf(within, bytes) + 1) return Error(kErrValue);
  if (bytes) start = CharPosition(within, static_cast<long>(start));
  long pos = 0;
  if (!search) {
    pos = vb::InStr(static_cast<long>(start), within, find, vb::CompareMethod::Binary);
  } else {
    const std::size_t at =
        WildFind(WildText(within), ReadWildcards(WildText(find)), static_cast<std::size_t>(start) - 1);
    pos = at == std::u32string::npos ? 0 : static_cast<long>(at) + 1;
  }
  if (pos == 0) return Error(kErrValue);
  return Value::Of(static_cast<double>(bytes ? BytePosition(within, pos) : pos));
}
Value Find(const Args& a, const Context& cx) { return Locate(a, cx, false, false); }
Value FindB(const Args& a, const Context& cx) { return Locate(a, cx, false, true); }
Value Search(const Args& a, const Context& cx) { return Locate(a, cx, true, false); }
Value SearchB(const Args& a, const Context& cx) { return Locate(a, cx, true, true); }

// BAHTTEXT: a number as Thai words of baht and satang ("หนึ่งร้อยเอ็ดบาทถ้วน"), rounded to satang.
const char* const kThaiDigits[] = {"ศูนย์", "หนึ่ง", "สอง", "สาม", "สี่", "ห้า", "หก", "เจ็ด", "แปด", "เก้า"};

// A whole number below a million in Thai words: ten is "สิบ", twenty "ยี่สิบ", and a one after
// tens "เอ็ด" (twenty-one "ยี่สิบเอ็ด", but a hundred and one "หนึ่งร้อยหนึ่ง").
std::string ThaiBelowMillion(long long n) {
  static const char* const kPlaces[] = {"แสน", "หมื่น", "พัน", "ร้อย"};
  std::string out;
  long long scale = 100000;
  for (const char* place : kPlaces) {
    if (const long long d = n / scale % 10) out += std::string(kThaiDigits[d]) + place;
    scale /= 10;
  }
  const long long tens = n / 10 % 10, ones = n % 10;
  if (tens == 1) out += "สิบ";
  else if (tens == 2) out += "ยี่สิบ";
  else if (tens) out += std::string(kThaiDigits[tens]) + "สิบ";
  if (ones == 1 && tens) out += "เอ็ด";
  else if (ones) out += kThaiDigits[ones];
  return out;
}

// A whole number in Thai words, millions ("ล้าน") counted in Thai words again.
std::string ThaiNumber(long long n) {
  if (n < 1000000) return ThaiBelowMillion(n);
  return ThaiNumber(n / 1000000) + "ล้าน" + ThaiBelowMillion(n % 1000000);
}

Value BahtText(const Args& a, const Context& cx) {
  double x = 0;
  int err = 0;
  if (!NumberArg(a, 0, cx, 0, x, err)) return Error(err);
  const double satangs = RoundHalfAway(std::fabs(x), 2) * 100;
  if (!(satangs < 9e18)) return Error(kErrNum);
  const long long total = std::llround(satangs), baht = total / 100, satang = total % 100;
  if (total == 0) return Value::Of("ศูนย์บาทถ้วน");
  std::string out = x < 0 ? "ลบ" : "";
  if (baht) out += ThaiNumber(baht) + "บาท";
  out += satang ? ThaiNumber(satang) + "สตางค์" : "ถ้วน";
  return Value::Of(out);
}

// The text of an XML element's content: its character references and the five named ones decoded.
std::string XmlText(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::size_t end = s[i] == '&' ? s.find(';', i) : std::string_view::npos;
    if (end == std::string_view::npos) {
      out += s[i];
      continue;
    }
    const std::string_view name = s.substr(i + 1, end - i - 1);
    static const std::pair<std::string_view, const char*> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    bool known = false;
    for (const auto& [n, text] : kNamed) {
      if (name != n) continue;
      out += text;
      known = true;
    }
    if (!known && name.starts_with('#')) {
      const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      out += vb::ChrW(std::strtol(std::string(name.substr(hex ? 2 : 1)).c_str(), nullptr, hex ? 16 : 10));
      known = true;
    }
    if (!known) out += s.substr(i, end - i + 1);
    i = end;
  }
  return out;
}

// The value of attribute `name` of an element's start tag; -1 when it has none.
long TagNumber(std::string_view tag, std::string_view name) {
  const std::size_t at = tag.find(" " + std::string(name) + "=\"");
  return at == std::string_view::npos ? -1 : std::strtol(std::string(tag.substr(at + name.size() + 3)).c_str(), nullptr, 10);
}

// A text read through its phonetic readings (<rPh sb="0" eb="2"><t>カンジ</t></rPh>…): each reading
// stands for the characters sb to eb it covers, the characters no reading covers stay.
std::string ReadPhonetically(std::string_view text, std::string_view readings) {
  const std::vector<std::string_view> chars = vb::Characters(text);
  std::string out;
  std::size_t next = 0;  // the first character not yet written
  for (std::size_t at = readings.find("<rPh"); at != std::string_view::npos; at = readings.find("<rPh", at + 1)) {
    const std::size_t tagEnd = readings.find('>', at), close = readings.find("</rPh>", at);
    if (tagEnd == std::string_view::npos || close == std::string_view::npos) break;
    const std::string_view tag = readings.substr(at, tagEnd - at);
    const long sb = TagNumber(tag, "sb"), eb = TagNumber(tag, "eb");
    if (sb < static_cast<long>(next) || eb < sb || eb > static_cast<long>(chars.size())) continue;
    for (; next < static_cast<std::size_t>(sb); ++next) out += chars[next];
    // The reading's text runs: <t>…</t>, or <r>…<t>…</t></r> pieces.
    const std::string_view body = readings.substr(tagEnd + 1, close - tagEnd - 1);
    for (std::size_t t = body.find("<t"); t != std::string_view::npos; t = body.find("<t", t + 1)) {
      const std::size_t open = body.find('>', t), end = body.find("</t>", t);
      if (open == std::string_view::npos || end == std::string_view::npos || open > end) break;
      if (body[open - 1] != '/') out += XmlText(body.substr(open + 1, end - open - 1));
    }
    next = static_cast<std::size_t>(eb);
  }
  for (; next < chars.size(); ++next) out += chars[next];
  return out;
}

// PHONETIC: the phonetic reading (furigana) of the text of a reference's top left cell, as the file
// gave it; a text without readings, or a value given directly, is itself.
Value Phonetic(const Args& a, const Context& cx) {
  std::string text;
  int err = 0;
  if (!a[0].isRef) {
    if (!TextArg(a, 0, cx, text, err)) return Error(err);
    return Value::Of(text);
  }
  const RangeRef& r = a[0].ref;
  const vb::Variant v = cx.cells.Value(r.sheet, r.area.row1, r.area.col1);
  if (v.IsError()) return Value::Of(v);
  if (!v.IsString()) return Value::Of(v.IsEmpty() ? std::string() : ToText(v));
  const std::string* readings = cx.cells.PhoneticReadings(r.sheet, r.area.row1, r.area.col1);
  return Value::Of(readings ? ReadPhonetically(v.AsString(), *readings) : v.AsString());
}

const FunctionSpec kFunctions[] = {
    {"LEN", Len<false>, 1, 1, true},
    {"LENB", Len<true>, 1, 1, true},
    {"LEFT", Side<false, false>, 1, 2, true},
    {"LEFTB", Side<false, true>, 1, 2, true},
    {"RIGHT", Side<true, false>, 1, 2, true},
    {"RIGHTB", Side<true, true>, 1, 2, true},
    {"MID", Mid<false>, 3, 3, true},
    {"MIDB", Mid<true>, 3, 3, true},
    {"REPLACE", Replace<false>, 4, 4, true},
    {"REPLACEB", Replace<true>, 4, 4, true},
    {"CONCATENATE", Concatenate, 1, 255, true},
    {"CONCAT", Concat, 1},
    {"TEXTJOIN", TextJoin, 3},
    {"UPPER", OfText<Upper>, 1, 1, true},
    {"LOWER", OfText<Lower>, 1, 1, true},
    {"PROPER", OfText<Proper>, 1, 1, true},
    {"TRIM", OfText<TrimText>, 1, 1, true},
    {"CLEAN", OfText<Clean>, 1, 1, true},
    {"ASC", OfText<Asc>, 1, 1, true},
    {"DBCS", OfText<Dbcs>, 1, 1, true},
    {"JIS", OfText<Dbcs>, 1, 1, true},
    {"REPT", Rept, 2, 2, true},
    {"EXACT", Exact, 2, 2, true},
    {"SUBSTITUTE", Substitute, 3, 4, true},
    {"CHAR", Char, 1, 1, true},
    {"CODE", Code, 1, 1, true},
    {"UNICHAR", UniChar, 1, 1, true},
    {"UNICODE", Unicode, 1, 1, true},
    {"T", T, 1, 1, true},
    {"VALUE", ValueOf, 1, 1, true},
    {"NUMBERVALUE", NumberValue, 1, 3, true},
    {"FIXED", Fixed, 1, 3, true},
    {"DOLLAR", Dollar, 1, 2, true},
    {"USDOLLAR", Dollar, 1, 2, true},
    {"TEXT", Text, 2, 2, true},
    {"FIND", Find, 2, 3, true},
    {"SEARCH", Search, 2, 3, true},
    {"FINDB", FindB, 2, 3, true},
    {"SEARCHB", SearchB, 2, 3, true},
    {"BAHTTEXT", BahtText, 1, 1, true},
    {"PHONETIC", Phonetic, 1, 1},
};

}  // namespace

std::span<const FunctionSpec> TextFunctions() { return kFunctions; }

}  // namespace xl::formula

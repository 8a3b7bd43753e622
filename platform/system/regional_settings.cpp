#include "platform/system/regional_settings.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>

namespace sys {
namespace {

const std::array<std::string, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
const std::array<std::string, 12> kEnglishAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<std::string, 12> kGermanMonths = {
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const std::array<std::string, 12> kGermanAbbreviations = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                                          "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
const std::array<std::string, 12> kRussianMonths = {
    "Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
    "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
const std::array<std::string, 12> kRussianAbbreviations = {"янв", "фев", "мар", "апр", "май", "июн",
                                                           "июл", "авг", "сен", "окт", "ноя", "дек"};

std::string Utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The no-break blanks of a region's data (U+00A0, the narrow U+202F) as the plain blank a person
// types, as ru-RU's digit groups are written.
std::string PlainBlanks(std::string text) {
  for (const std::string_view nbsp : {std::string_view("\u00A0"), std::string_view("\u202F")})
    for (std::size_t at = text.find(nbsp); at != std::string::npos; at = text.find(nbsp, at))
      text.replace(at, nbsp.size(), " ");
  return text;
}

// The number of a currency form ("$ -1") among the forms of the system; -1 for none.
template <std::size_t N>
int FormNumber(const std::string_view (&forms)[N], const std::string& form) {
  const auto found = std::find(std::begin(forms), std::end(forms), form);
  return found == std::end(forms) ? -1 : static_cast<int>(found - std::begin(forms));
}

// A currency pattern's part ("¤ #,##0.00", "-#,##0.00 ¤") as a form of the system ("$ 1", "-1 $").
std::string CurrencyForm(const std::string& pattern) {
  std::string form;
  bool number = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const unsigned char c = static_cast<unsigned char>(pattern[i]);
    if (pattern.compare(i, 2, "\u00A4") == 0) {  // ¤
      form += '$';
      i += 2;
    } else if (c == '#' || c == '0' || c == ',' || c == '.') {
      if (!number) form += '1';
      number = true;
      ++i;
    } else {
      form += static_cast<char>(c);
      ++i;
    }
  }
  return form;
}

// The placement and negative form of the region's amounts, from its currency pattern; a pattern
// without a negative part writes a minus before the positive form.
void CurrencyForms(const icu::Locale& locale, RegionalSettings& r) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createCurrencyInstance(locale, status));
  auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
  if (U_FAILURE(status) || decimal == nullptr) return;
  icu::UnicodeString text;
  const std::string pattern = PlainBlanks(Utf8(decimal->toPattern(text)));
  const std::size_t semicolon = pattern.find(';');
  const std::string positive = CurrencyForm(pattern.substr(0, semicolon));
  r.currencyPlacement = std::max(0, FormNumber(kPositiveCurrencyForms, positive));
  const std::string negative =
      semicolon == std::string::npos ? "-" + positive : CurrencyForm(pattern.substr(semicolon + 1));
  const int n = FormNumber(kNegativeCurrencyForms, negative);
  r.negativeCurrency = n >= 0 ? n : 1;
}

// The order of a short date's parts and their separator, from the region's short date pattern
// ("dd/MM/y", "y-MM-dd", "yy. M. d.").
void ShortDate(const icu::Locale& locale, RegionalSettings& r) {
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
  if (simple == nullptr) return;
  icu::UnicodeString text;
  const std::string pattern = Utf8(simple->toPattern(text));
  const std::size_t d = pattern.find('d'), m = pattern.find_first_of("ML"), y = pattern.find('y');
  if (d == std::string::npos || m == std::string::npos || y == std::string::npos) return;
  r.dateOrder = y < m ? DateOrder::YearMonthDay : d < m ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
  const std::size_t first = std::min({d, m, y});
  const std::size_t after = pattern.find_first_not_of(pattern[first], first);
  if (after != std::string::npos && (pattern[after] == '/' || pattern[after] == '-' || pattern[after] == '.'))
    r.dateSeparator = std::string(1, pattern[after]);
}

// Names as the region writes them standing alone (a month's name in its nominative), wide or
// abbreviated; the abbreviations without the point some regions end them with ("déc.").
template <std::size_t N>
void Names(const icu::UnicodeString* names, int32_t count, int32_t first, std::array<std::string, N>& out) {
  for (std::size_t i = 0; i < N && first + static_cast<int32_t>(i) < count; ++i)
    out[i] = PlainBlanks(Utf8(names[first + static_cast<int32_t>(i)]));
}

void DayNames(const icu::DateFormatSymbols& symbols, RegionalSettings& r) {
  int32_t count = 0;
  // The week days count from 1, Sunday.
  Names(symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE), count, 1,
        r.days);
  Names(symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED), count,
        1, r.dayAbbreviations);
}

icu::Locale LocaleOf(const std::string& name) {
  std::string id = name;
  std::replace(id.begin(), id.end(), '-', '_');
  return icu::Locale(id.c_str());
}

// A region whose formats the computer's locale data gives (ICU's, which every computer has whole).
RegionalSettings FromLocaleData(const char* name, int codePage) {
  RegionalSettings r;
  r.name = name;
  r.codePage = codePage;
  const icu::Locale locale = LocaleOf(name);
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols numbers(locale, status);
  if (U_SUCCESS(status)) {
    r.decimal = PlainBlanks(Utf8(numbers.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)));
    r.thousands = PlainBlanks(Utf8(numbers.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol)));
    r.currency = PlainBlanks(Utf8(numbers.getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol)));
  }
  CurrencyForms(locale, r);
  r.dateSeparator = "/";
  ShortDate(locale, r);
  status = U_ZERO_ERROR;
  const icu::DateFormatSymbols symbols(locale, status);
  if (U_SUCCESS(status)) {
    int32_t count = 0;
    Names(symbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE), count, 0,
          r.months);
    Names(symbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED), count, 0,
          r.monthAbbreviations);
    for (std::string& a : r.monthAbbreviations)
      if (a.size() > 1 && a.back() == '.') a.pop_back();
    DayNames(symbols, r);
  }
  return r;
}

// The regions the computer's locale data gives, each with the code page of its texts in bytes.
constexpr std::pair<const char*, int> kLocaleDataRegions[] = {
    {"en-GB", 1252}, {"en-AU", 1252}, {"en-NZ", 1252}, {"en-IN", 1252}, {"en-CA", 1252},
    {"fr-FR", 1252}, {"es-ES", 1252}, {"it-IT", 1252}, {"pt-BR", 1252}, {"nl-NL", 1252},
    {"pl-PL", 1250}, {"ja-JP", 932},  {"zh-CN", 936},  {"zh-TW", 950},  {"ko-KR", 949}};

// The formats the system gives each region it knows. The host's own comes first: the formats its
// worksheet functions have always used (a point, groups of three by commas, "$" amounts, month first).
// The regions known before the locale data served keep the formats they were given by hand; their
// days' names come from the locale data too.
std::vector<RegionalSettings> MadeKnown() {
  std::vector<RegionalSettings> known = {
      {"en-US", ".", ",", "$", 0, 0, DateOrder::MonthDayYear, "/", kEnglishMonths, kEnglishAbbreviations, 1252},
      {"de-CH", ".", "'", "SFr.", 2, 12, DateOrder::DayMonthYear, ".", kGermanMonths, kGermanAbbreviations,
       1252},
      {"de-DE", ",", ".", "€", 3, 8, DateOrder::DayMonthYear, ".", kGermanMonths, kGermanAbbreviations, 1252},
      {"ru-RU", ",", " ", "р.", 1, 5, DateOrder::DayMonthYear, ".", kRussianMonths, kRussianAbbreviations,
       1251},
  };
  for (RegionalSettings& r : known) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(LocaleOf(r.name), status);
    if (U_SUCCESS(status)) DayNames(symbols, r);
  }
  for (const auto& [name, codePage] : kLocaleDataRegions) known.push_back(FromLocaleData(name, codePage));
  return known;
}

const std::vector<RegionalSettings>& Known() {
  static const std::vector<RegionalSettings> known = MadeKnown();
  return known;
}

const RegionalSettings* current = nullptr;

std::string Normalised(std::string_view name) {
  std::string s(name);
  std::replace(s.begin(), s.end(), '_', '-');
  return s;
}

}  // namespace

const RegionalSettings& Regional() { return current ? *current : Known().front(); }

bool UseRegional(std::string_view name) {
  const std::string wanted = Normalised(name);
  for (const RegionalSettings& r : Known()) {
    if (r.name.size() == wanted.size() &&
        std::equal(r.name.begin(), r.name.end(), wanted.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                               std::tolower(static_cast<unsigned char>(b)); })) {
      current = &r;
      return true;
    }
  }
  return false;
}

void UseHostRegional() { current = nullptr; }

bool RegionalChosen() { return current != nullptr; }

std::vector<std::string> RegionalNames() {
  std::vector<std::string> names;
  for (const RegionalSettings& r : Known()) names.push_back(r.name);
  return names;
}

}  // namespace sys

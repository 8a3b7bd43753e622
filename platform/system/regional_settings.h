// The computer's regional format: how its programs write and read numbers, amounts of money and
// dates, the names of its months, and the code page of their single-byte texts. A person sets it in
// the system's region settings; the spreadsheet program's worksheet functions follow it (VALUE and
// DATEVALUE read by it, TEXT, FIXED and DOLLAR write by it, CHAR and CODE count in its code page).
// One format serves a process: the host's own unless the host is started for another region
// (qorhost --locale).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// The order in which a short date names its day, month and year.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

struct RegionalSettings {
  std::string name;       // the region's locale name ("en-US", "de-CH", "ru-RU", "en-NZ", …)
  std::string decimal;    // the decimal separator
  std::string thousands;  // the separator of digit groups of three
  std::string currency;   // the currency symbol
  // Where the symbol stands beside a positive amount: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  int currencyPlacement = 0;
  // The form of a negative amount, numbered as the system numbers them: 0 "($1)", 1 "-$1",
  // 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1", 10 "1 $-",
  // 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
  int negativeCurrency = 0;
  DateOrder dateOrder = DateOrder::MonthDayYear;
  std::string dateSeparator;           // the separator of a short date
  std::array<std::string, 12> months;  // the months' names, January first
  std::array<std::string, 12> monthAbbreviations;
  // The code page of texts in bytes (CHAR and CODE): 1252 Western, 1250 Central European, 1251
  // Cyrillic; 932, 936, 949 and 950 the double-byte ones of Japanese, simplified Chinese, Korean and
  // traditional Chinese.
  int codePage = 1252;
  std::array<std::string, 7> days;  // the days' names, Sunday first
  std::array<std::string, 7> dayAbbreviations;
};

// The forms of an amount of money, numbered as the system numbers them: "$" stands for the currency
// symbol, "1" for the number.
inline constexpr std::string_view kPositiveCurrencyForms[] = {"$1", "1$", "$ 1", "1 $"};
inline constexpr std::string_view kNegativeCurrencyForms[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)",  "-1$",
                                                              "1-$",  "1$-",  "-1 $", "-$ 1", "1 $-", "$ 1-",
                                                              "$ -1", "1- $", "($ 1)", "(1 $)"};

// The process's regional format.
const RegionalSettings& Regional();

// Makes the format of a locale name (as the system names it, "de-CH"; "de_CH" is read alike) the
// process's; false, and nothing changed, for a name this computer does not know.
bool UseRegional(std::string_view name);

// The host's own format, which serves until UseRegional chooses another.
void UseHostRegional();

// Whether UseRegional chose the process's format (en-US too), rather than the host's own serving. The
// host's own computer has a double-byte code page besides its single-byte one: CODE gives a character
// outside code page 1252 its double-byte code there, "?" on a computer set to en-US.
bool RegionalChosen();

// The locale names UseRegional knows, the host's own first.
std::vector<std::string> RegionalNames();

}  // namespace sys

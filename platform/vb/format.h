// VB's Format function for numbers, dates and texts.
#pragma once

#include <string>
#include <string_view>

#include "platform/vb/dates.h"
#include "platform/vb/variant.h"

namespace vb {

// Format(value, pattern):
// - Named patterns: "General Number", "Currency", "Fixed", "Standard", "Percent", "Scientific",
//   "Yes/No", "True/False", "On/Off", "General Date", "Long Date", "Medium Date", "Short Date",
//   "Long Time", "Medium Time", "Short Time".
// - Number patterns: "0" digit, "#" digit when significant, "." decimal point, "," thousands (a ","
//   right before the point or the end divides by 1,000), "%" percent, "E+0"/"E-0" exponent, up to
//   four sections "positive;negative;zero;null". Rounding is half away from zero ("0.00", "000",
//   "#,##0", "#,##0.00", "0%").
// - Date patterns: d dd ddd dddd ddddd dddddd, aaa aaaa (周一 / 星期一), w ww, m mm mmm mmmm
//   (English month names), q, y yy yyyy, h hh, n nn, s ss, ttttt, c, AM/PM am/pm A/P a/p, AMPM (上午/下午);
//   "m" right after an hour or before a second is the minute.
// - Literal text: "…" quoted, \x escaped, and characters that are no placeholder (年 月 日 : - / …).
// - Codes of the spreadsheet host in brackets ([DBNum1], [$-804], [Red]) are skipped.
// - Text patterns: "@" a character or a blank, "&" a character or nothing, "<" lower case, ">" upper case.
// A text that reads as a number (number pattern) or as a date (date pattern) is formatted as that;
// another text comes back as it is. An empty pattern gives what CStr gives (Null gives "").
std::string Format(const Variant& value, std::string_view pattern = "",
                   FirstDayOfWeek firstDay = FirstDayOfWeek::Sunday,
                   FirstWeekOfYear firstWeek = FirstWeekOfYear::Jan1);

// FormatNumber-style helper: the number rounded (half away from zero) to exactly `decimals` decimals,
// without thousands separators ("1.50" for 1.5 and 2).
std::string FixedText(double value, int decimals);

}  // namespace vb

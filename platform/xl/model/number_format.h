// Display text of a cell value through its number format code, as the host shows it: General
// (at most 11 significant characters), digit placeholders 0 # ? with literal text between them,
// thousands separators and scaling commas, percentages, scientific, fractions (# ?/?, # ?/8), text
// "@", dates and times (yyyy-mm-dd, yyyy/m/d, m-d, hh:mm:ss, h:mm, yyyy"年"m"月"d"日", aaaa 星期一,
// aaa 一), elapsed times ([h]:mm, [s]), quoted literals, [Red]-style colours (ignored for text),
// conditions ([>100]) and sections for positive;negative;zero;text.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace xl {

// The separators a number is written with: the host's own unless TEXT writes it for the computer's
// regional format ("1 234,50" under ru-RU), which the format code's "." and "," then stand for.
struct NumberSeparators {
  std::string decimal = ".";
  std::string group = ",";
};

// dates1904: the workbook counts its dates from 1904, so a format of a day shows the day that count
// gives the number (a time of day and an elapsed time show the same in both counts).
std::string FormatCellText(const vb::Variant& value, const std::string& formatCode, bool dates1904 = false,
                           const NumberSeparators& separators = {});

// False when the format code holds what no format code knows (an unquoted n outside General), as
// TEXT refuses it with #VALUE!.
bool IsValidFormatCode(const std::string& formatCode);

// The host's General display of a number ("0.333333333", "1.23457E+11", "-5").
std::string GeneralNumberText(double value, const NumberSeparators& separators = {});

// True when the format code shows dates or times (so a number in the cell reads as a date).
bool IsDateFormat(const std::string& formatCode);

// True when the format code shows a calendar day (a year, month, day or weekday), false for one that
// shows a time of day or an elapsed time alone (h:mm, mm:ss, [h]:mm) and for one of no date.
bool FormatShowsDay(const std::string& formatCode);

// True when the format code shows an elapsed time ([h]:mm, [mm]:ss, [s]): a count of days and hours
// that stands for no day of a calendar.
bool FormatShowsElapsedTime(const std::string& formatCode);

}  // namespace xl

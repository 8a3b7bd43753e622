// Conversions with VB's rules: CStr, Str, Val, CDbl, CLng, CInt, CBool, CDate, CCur and the Is… tests.
// Conversions that VB would refuse throw vb::RuntimeError (13 type mismatch, 6 overflow, 94 Null).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/errors.h"
#include "platform/vb/variant.h"

namespace vb {

// CStr: numbers with up to 15 significant digits ("0.5", "-0.5", "1E+16", "1.5E-07"), Booleans
// "True"/"False", dates as the Chinese system writes them ("2025/1/5", "2025/1/5 13:04:05", "13:04:05"),
// Empty "". Null raises 94. An Error value gives "Error 2042".
std::string CStr(const Variant& v);

// Str: the number text with a blank in front of a non-negative number and no zero before the decimal
// point (" 5", " .5", "-.5"). Texts that read as numbers are converted first; Null gives Null's "".
std::string Str(const Variant& v);

// Val: the number at the start of a text. Blanks, tabs and line feeds are skipped anywhere; reading stops
// at the first character that cannot continue the number ("12abc" 12, " 1 2 3" 123, "-3.5e2x" -350,
// "abc" 0). "&H1F" and "&O17" are hexadecimal and octal (four digits or fewer are a 16-bit Integer, so
// "&HFFFF" is -1).
double Val(std::string_view text);

// CDbl: numbers as they are, Booleans -1/0, Empty 0, dates their serial, texts that read as numbers
// (blanks around, thousands separators, "&H…", exponent) their value; anything else raises 13.
double CDbl(const Variant& v);
// CLng: CDbl rounded half to even (banker's rounding, CLng(2.5) = 2); outside the 32-bit range raises 6.
long CLng(const Variant& v);
// CInt: as CLng for the 16-bit range.
int CInt(const Variant& v);
// CCur: rounded to four decimals.
Variant CCur(const Variant& v);
// CBool: a number is True when not 0; the texts "True"/"False" (any case) or a number text; else 13.
bool CBool(const Variant& v);
// CDate: a date stays; a number is taken as a serial; a text must read as a date or time (see IsDate);
// otherwise 13.
Variant CDate(const Variant& v);
// The serial number (days since 1899-12-30, time as the fraction) of what CDate gives.
double ToDateSerial(const Variant& v);

// IsNumeric: numbers, Booleans and Empty are; a text is when CDbl would read it; dates, Null,
// errors and arrays are not.
bool IsNumeric(const Variant& v);
// IsDate: a date, or a text that reads as a date or time: "2025-1-5", "2025/01/05", "2025.1.5",
// "2025年1月5日", "1/5/2025", "5-Jan-2025", "Jan 5, 2025", "13:04", "13:04:05", "1:04 PM", and a date
// followed by a time. Numbers are not dates.
bool IsDate(const Variant& v);
inline bool IsEmpty(const Variant& v) { return v.IsEmpty(); }
inline bool IsNull(const Variant& v) { return v.IsNull(); }
inline bool IsArray(const Variant& v) { return v.IsArray(); }
inline bool IsError(const Variant& v) { return v.IsError(); }
// VarType's number (vbString = 8, …; an array of Variants is 8204 = vbArray + vbVariant).
int VarTypeOf(const Variant& v);
// TypeName: "Empty", "Null", "Boolean", "Long", "Double", "Currency", "Date", "String", "Error",
// "Variant()".
std::string TypeName(const Variant& v);

// Reads a text the way CDbl does; false when it is not a number text or its value is out of range
// ("1e999", "&H100000000"). It never raises.
bool TryParseNumber(std::string_view text, double& value);
// Reads a text the way CDate does; false when it is not a date or time text.
bool TryParseDate(std::string_view text, double& serial);

// The number text of CStr for a double (15 significant digits).
std::string NumberText(double d);

}  // namespace vb

// What the host makes of text a person types into a cell: numbers, percentages, dates and times
// (with the format the host gives them), TRUE/FALSE, formulas ("=…") and forced text ("'…").
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace xl {

struct TypedValue {
  vb::Variant value;         // the constant (Empty when a formula or nothing was typed)
  std::string formula;       // "=…" when a formula was typed
  std::string numberFormat;  // the format the host gives the cell ("" keeps the cell's format)
};

TypedValue ParseTypedText(const std::string& text);

// The serial number of a date in the host's 1900 date system, as the spreadsheet program counts it:
// 1900-01-01 is 1, 1900-02-28 is 59, and the count holds a 29 February 1900 (60), so that from
// 1900-03-01 (61) on it agrees with a count from 1899-12-30. False for a date that does not exist
// or lies before 1900.
bool DateSerial(int year, int month, int day, double& serial);

}  // namespace xl

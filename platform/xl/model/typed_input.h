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

// The serial number of a date in the host's 1900 date system (1899-12-30 is 0); false for a date
// that does not exist.
bool DateSerial(int year, int month, int day, double& serial);

}  // namespace xl

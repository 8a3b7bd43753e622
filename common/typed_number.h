// Numbers read from what a person typed into a box (or a settings file holds), so that no length of
// digits stops a handler: Val refuses a number beyond a Double with an overflow.
#pragma once

#include <optional>
#include <string_view>

#include "platform/vb/variant.h"

namespace qor {

// The number at the start of text as Val reads it; a number beyond a Double reads as an infinity of
// its sign instead of raising.
double TypedNumber(std::string_view text);

// A number as a whole number within low..high: a value beyond either end (also one too large for
// any whole number) gives that end, one that is no number low.
long WholeNumberWithin(double value, long low, long high);

// WholeNumberWithin(TypedNumber(text), low, high).
long TypedWholeNumber(std::string_view text, long low, long high);

// The 序号 a cell names (column A of a table's sheet): a whole number above 0, held as a number
// without fraction or as a text of digits only. Nothing for anything else: a fraction, another
// text, an empty cell, an error.
std::optional<long long> SerialNumberOf(const vb::Variant& cell);

}  // namespace qor

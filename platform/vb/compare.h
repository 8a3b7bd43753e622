// Text comparison modes and VB's comparison of values.
#pragma once

#include <string_view>

#include "platform/vb/variant.h"

namespace vb {

// Option Compare Binary (the default: exact, case-sensitive) or Option Compare Text (case-insensitive).
enum class CompareMethod { Binary = 0, Text = 1 };

// StrComp: -1, 0 or 1. Binary compares the UTF-8 bytes (which orders by code point); Text ignores the
// case of ASCII letters.
int StrComp(std::string_view a, std::string_view b, CompareMethod compare = CompareMethod::Binary);

// VB's ordering of two Variants, as "<", "=" and ">" between Variants see it: -1, 0 or 1.
// Numbers, Booleans, Currency and Dates compare as numbers; two texts compare as texts; a number is less
// than a text; Empty is 0 beside a number and "" beside a text. Null (whose comparisons VB leaves Null)
// sorts before everything here; use Equal for the "=" of an If.
int Compare(const Variant& a, const Variant& b, CompareMethod compare = CompareMethod::Binary);

// The "=" of an If: false whenever either side is Null, otherwise Compare(...) == 0.
bool Equal(const Variant& a, const Variant& b, CompareMethod compare = CompareMethod::Binary);

}  // namespace vb

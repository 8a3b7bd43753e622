// Array formulas a person entered at once (over several cells, with Ctrl+Shift+Enter) are edited
// whole: typing, pasting or clearing takes all of one or none of it.
#pragma once

#include <vector>

#include "platform/xl/model/address.h"

namespace xl {

class Worksheet;
struct ArrayFormulaData;

// What the host says to an edit that would change or move part of such an array.
inline constexpr const char* kArrayPartText = "不能更改数组的某一部分。";

// Whether an array formula is one a person entered at once: not a dynamic array, not a data table.
bool IsEnteredArray(const ArrayFormulaData& a);
// Whether an array formula is a dynamic array: one formula in its first cell whose values spill
// over the rest of its area.
bool IsDynamicArray(const ArrayFormulaData& a);

// Raises the host's refusal (kArrayPartText) when the areas take some cells of such an array and
// leave others. An array the areas take whole may be replaced; a single-cell array is always
// whole; dynamic arrays and data tables are not arrays of this kind.
void RefuseArrayPart(const Worksheet& ws, const std::vector<Area>& areas);

}  // namespace xl

// Formulas typed in R1C1 notation (Range.FormulaR1C1): R2C3 is an absolute cell, R[-1]C[2] one
// relative to the cell that holds the formula, a part without a number its own row or column, and
// R2 or C[1] alone a whole row or column. The cells keep their formulas in A1 notation.
#pragma once

#include <string>
#include <string_view>

namespace xl {

// The formula as it reads in A1 notation in the cell at row, col; texts in quotes and quoted sheet
// names are kept as they are. A reference that falls outside the sheet becomes #REF!.
std::string FormulaR1C1ToA1(std::string_view formula, long row, long col);

}  // namespace xl

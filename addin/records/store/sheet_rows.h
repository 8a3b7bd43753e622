// Writing the rows of a database table onto the sheet that shows it: the header fill, clearing the
// rows below the header, and one block write of a (field, row) row set from A2.
#pragma once

#include "platform/vb/variant.h"

namespace xl {
class Worksheet;
}

namespace qor {

// The fill of header cells: RGB(204, 255, 255).
inline constexpr long kHeaderFillColor = 16777164;

// Runs a host step the way a "resume next" routine does: a failure skips the step only.
template <class Step>
void SkipOnError(Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// Clears values and formats of the block from A2 to (lastRow, lastColumn); nothing when lastRow < 2.
void ClearBelowHeader(xl::Worksheet& sheet, long lastRow, long lastColumn);

// Writes the rows (a (field, row) array as the table readers give it) as one block from A2, one table
// row per sheet row, Null as empty text. Nothing for Empty.
void WriteRowsFromA2(xl::Worksheet& sheet, const vb::Variant& rows);

}  // namespace qor

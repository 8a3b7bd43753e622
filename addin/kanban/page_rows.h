// Where the settings dialog appends a page row on the worksheet 看板.
#pragma once

#include <array>

#include "platform/vb/variant.h"

namespace xl {
class Worksheet;
}

namespace qor {

// The last row that holds a value in any of the first `columns` columns, each searched upward from
// the sheet's last row (End(xlUp)); 1 when they are all empty, so that a new row never lands on
// the header or on a row that has a value in any of those columns.
long LastUsedRow(xl::Worksheet& sheet, int columns);

inline constexpr int kPageRowColumns = 22;
// Writes a page row below the last used row of its columns: column 1 (序号) becomes the number of
// the row above, the other cells are written as given. The new row's number.
long AppendPageRow(xl::Worksheet& sheet, std::array<vb::Variant, kPageRowColumns> cells);

}  // namespace qor

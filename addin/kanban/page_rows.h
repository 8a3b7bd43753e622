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
inline constexpr const char* kPageTable = "看板";

// The largest 序号 of table 看板 in the program folder's system database; 0 when it holds none or
// cannot be read.
long LargestStoredPageNumber();

// The 序号 of a page row written below lastRow: the number of the row above (lastRow), unless a
// row on the sheet (column A) or in the table (largestStored) already has that number or a larger
// one: then one past the largest, so that no 序号 is given twice.
long NextPageNumber(xl::Worksheet& sheet, long lastRow, long largestStored);

// Writes a page row below the last used row of its columns: column 1 (序号) becomes
// NextPageNumber, the other cells are written as given, each text as the text it is (a number's own
// text as that number: xl::PutEntered), so a sheet named 0012 and a title 1-2 are stored unchanged.
// The sheet keeps its protection as it was: a protection without a password is lifted for the write
// and given back whole. The new row's sheet row. Raises xl::HostError with the reason, writing
// nothing, when the row cannot be written: the row's cells are protected with a password, or the
// sheet's last row is in use, leaving none below.
long AppendPageRow(xl::Worksheet& sheet, std::array<vb::Variant, kPageRowColumns> cells, long largestStored);

}  // namespace qor

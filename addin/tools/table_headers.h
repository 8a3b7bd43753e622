// The header rows of a sheet's tables, which the tools do not write: a value there renames the
// table's column and every structured reference to it.
#pragma once

namespace xl {
class Range;
class Worksheet;
}  // namespace xl

namespace qor::tools {

// Whether the cell is a header cell of a table of the sheet.
bool IsTableHeaderCell(const xl::Worksheet& sheet, long row, long column);
// Whether a cell of the range is one.
bool TouchesTableHeader(const xl::Range& range);

}  // namespace qor::tools

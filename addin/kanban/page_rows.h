// Where the settings dialog appends a page row on the worksheet 看板.
#pragma once

namespace xl {
class Worksheet;
}

namespace qor {

// The last row that holds a value in any of the first `columns` columns, each searched upward from
// the sheet's last row (End(xlUp)); 1 when they are all empty, so that a new row never lands on
// the header or on a row that has a value in any of those columns.
long LastUsedRow(xl::Worksheet& sheet, int columns);

}  // namespace qor

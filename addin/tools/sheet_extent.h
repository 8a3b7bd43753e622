// How far a sheet's data reach, as the merges measure them.
#pragma once

#include "platform/xl/model/worksheet.h"

namespace qor::tools {

// The used range is one cell without a value: the sheet holds nothing to merge.
bool HoldsNothing(xl::Worksheet& sheet);
// The last row and column of the used range.
long LastUsedRow(xl::Worksheet& sheet);
long LastUsedColumn(xl::Worksheet& sheet);
// The lowest row that the host's upward search from the sheet's last row reaches in any column from
// 1 to the last used column (1 for an empty sheet).
long LowestFilledRow(xl::Worksheet& sheet);
// The same over the columns 1 to last.
long LowestFilledRow(xl::Worksheet& sheet, long last);

}  // namespace qor::tools

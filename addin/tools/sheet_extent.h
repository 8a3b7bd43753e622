// How far a sheet's data reach, as the merges measure it, and the column beside stacked blocks that
// names each block's source.
#pragma once

#include "platform/xl/worksheet.h"

namespace qor::tools {

// The used range is one cell without a value: the sheet holds nothing to merge.
bool HoldsNothing(xl::Worksheet& sheet);
// The last row and column of the used range.
long LastUsedRow(xl::Worksheet& sheet);
long LastUsedColumn(xl::Worksheet& sheet);
// The lowest row that the host's upward search from the sheet's last row reaches in any column from
// 1 to the last used column (1 for an empty sheet).
long LowestFilledRow(xl::Worksheet& sheet);

// The name or label column of a merge: once set it stays for the run, but it never lies on a cell a
// block placed: a block that reaches it moves it two columns right of that block.
class LabelColumn {
 public:
  bool IsSet() const { return column_ > 0; }
  void Set(long column) { column_ = column; }
  // The column for a block whose last column is blockLastColumn.
  long ForBlock(long blockLastColumn) {
    if (column_ <= blockLastColumn) column_ = blockLastColumn + 2;
    return column_;
  }

 private:
  long column_ = 0;
};

}  // namespace qor::tools

#include "addin/tools/sheet_extent.h"

#include <algorithm>

#include "platform/xl/range.h"

namespace qor::tools {

bool HoldsNothing(xl::Worksheet& sheet) {
  xl::Area used;
  if (!sheet.UsedArea(used)) return true;
  return used.row1 == used.row2 && used.col1 == used.col2 && sheet.Store().Value(used.row1, used.col1).IsEmpty() &&
         !sheet.Cells(used.row1, used.col1).HasFormula();
}

long LastUsedRow(xl::Worksheet& sheet) {
  const xl::Range used = sheet.UsedRange();
  return used.Row() + used.Rows().Count() - 1;
}

long LastUsedColumn(xl::Worksheet& sheet) {
  const xl::Range used = sheet.UsedRange();
  return used.Column() + used.Columns().Count() - 1;
}

long LowestFilledRow(xl::Worksheet& sheet) {
  long lowest = 1;
  const long last = LastUsedColumn(sheet);
  for (long c = 1; c <= last; ++c)
    lowest = std::max(lowest, sheet.Cells(xl::kMaxRows, c).End(xl::xlUp).Row());
  return lowest;
}

}  // namespace qor::tools

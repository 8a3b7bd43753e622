#include "addin/tools/sheet_extent.h"


#include "platform/xl/model/range.h"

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

long LowestFilledRow(xl::Worksheet& sheet) { return LowestFilledRow(sheet, LastUsedColumn(sheet)); }

long LowestFilledRow(xl::Worksheet& sheet, long last) {
  // The same row as the host's upward search in each column, taken as the lowest of them: the
  // last stored row with a filled cell in those columns, found in one pass from the bottom.
  const auto& rows = sheet.Store().Rows();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    for (const xl::Cell& cell : *row)
      if (cell.col <= last && (cell.type != xl::Cell::kEmpty || (cell.flags & xl::Cell::kHasFormula)))
        return row->Row();
  return 1;
}

}  // namespace qor::tools

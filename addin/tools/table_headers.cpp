/*
 * Tells whether cells fall on the header row of a table, by intersecting each area with the
 * headers of the sheet's tables.
 */
#include "addin/tools/table_headers.h"

#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor::tools {
namespace {

bool HeaderIntersects(const xl::Worksheet& sheet, const xl::Area& area) {
  for (const xl::ListObjectData& table : sheet.ListObjectList()) {
    if (!table.headerRow) continue;
    // The table's first row alone, over its full width: a table on B3:E9 is tested as B3:E3.
    if (area.Intersects(xl::Area{table.range.row1, table.range.col1, table.range.row1, table.range.col2})) return true;
  }
  return false;
}

}  // namespace

bool IsTableHeaderCell(const xl::Worksheet& sheet, long row, long column) {
  return HeaderIntersects(sheet, xl::Area{row, column, row, column});
}

bool TouchesTableHeader(const xl::Range& range) {
  for (const xl::Area& a : range.AreaList())
    if (HeaderIntersects(range.Parent(), a)) return true;
  return false;
}

}  // namespace qor::tools

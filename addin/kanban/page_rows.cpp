/*
 * Appends a page row to a worksheet under a fresh 序号. AppendPageRow drives the work: LastUsedRow
 * finds where the row goes, and NextPageNumber weighs that position against the numbers in column
 * A and the largest stored one. The caller passes that last figure in, and LargestStoredPageNumber
 * reads it from the database. Nothing is kept between calls.
 */
#include "addin/kanban/page_rows.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "addin/frame/protection_lift.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

long LastUsedRow(xl::Worksheet& sheet, int columns) {
  long last = 1;
  for (int c = 1; c <= columns; ++c) {
    xl::Range bottom = sheet.Cells(xl::kMaxRows, c);
    // End(xlUp) starting on a filled cell would leave it for a higher row, so the bottom cell is
    // tested first.
    long row = bottom.Value().IsEmpty() ? bottom.End(xl::xlUp).Row() : xl::kMaxRows;
    last = std::max(last, row);
  }
  return last;
}

namespace {

// A 序号 as a whole number when it is one the sheet and the table can hold; 0 otherwise.
long WholeNumber(const vb::Variant& value) {
  if (value.IsEmpty() || !vb::IsNumeric(value)) return 0;
  const double number = vb::CDbl(value);
  // Rounded up so that one past the result also exceeds a fractional number: 7.2 counts as 8.
  return number > 0 && number < 2147483647.0 ? static_cast<long>(std::ceil(number)) : 0;
}

}  // namespace

long LargestStoredPageNumber() {
  try {
    const std::string database = GetLocalSystemDatabasePath();
    if (database.empty()) return 0;
    db::Connection cn(ConnectionString(database, GetDatabasePassword()));
    const std::string table = db::Catalog(cn).CheckedTable(kPageTable);
    // The cast makes MAX compare as numbers; as text, "9" would rank above "10".
    db::Recordset rs = cn.Open("SELECT MAX(CAST(序号 AS REAL)) FROM " + table);
    if (rs.Eof()) return 0;
    return WholeNumber(rs.Value(0));
  } catch (const std::exception&) {
    return 0;
  }
}

long NextPageNumber(xl::Worksheet& sheet, long lastRow, long largestStored) {
  long largest = largestStored;
  if (lastRow >= 2) {
    const vb::Variant numbers = sheet.Range(sheet.Cells(2, 1), sheet.Cells(lastRow, 1)).Value();
    auto take = [&](const vb::Variant& v) { largest = std::max(largest, WholeNumber(v)); };
    // A range of several cells yields an array, but with lastRow at 2 it is one cell and yields a
    // plain value.
    if (numbers.IsArray()) {
      const vb::Array& cells = numbers.AsArray();
      for (long r = cells.LBound(1); r <= cells.UBound(1); ++r) take(cells(r, cells.LBound(2)));
    } else {
      take(numbers);
    }
  }
  // With lastRow 5, a largest number of 4 gives 5, while a largest of 9 gives 10.
  return std::max(lastRow, largest + 1);
}

long AppendPageRow(xl::Worksheet& sheet, std::array<vb::Variant, kPageRowColumns> cells, long largestStored) {
  const long last = LastUsedRow(sheet, kPageRowColumns);
  if (last >= xl::kMaxRows)
    throw xl::HostError("工作表的最后一行（第" + std::to_string(xl::kMaxRows) + "行）已有内容，其下没有空行");
  const long row = last + 1;
  // Must come before CheckWritable, which would otherwise meet a protection that can be lifted.
  // The lift lasts until the function is left, by return or by exception.
  const ProtectionLift lift(sheet);
  sheet.CheckWritable({xl::Area{row, 1, row, kPageRowColumns}});
  cells[0] = vb::Variant(static_cast<double>(NextPageNumber(sheet, last, largestStored)));
  for (int c = 0; c < kPageRowColumns; ++c) xl::PutEntered(sheet.Cells(row, c + 1), cells[static_cast<std::size_t>(c)]);
  return row;
}

}  // namespace qor

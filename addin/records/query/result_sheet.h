// What the query executors do on the active sheet: make it writable, write the header row, clear the
// old data rows and write the rows found as one block from A2. They read the rows first and change
// the sheet only then, so that a query that fails leaves the rows shown before.
#pragma once

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"
#include "platform/xl/model/constants.h"

namespace xl {
class Worksheet;
}

namespace qor {

// The active sheet of the active workbook when it is a worksheet; raises otherwise.
xl::Worksheet& ActiveQuerySheet();
// Protect with drawing objects, contents, scenarios and column formatting all False: the cells stay
// writable.
void MakeSheetWritable(xl::Worksheet& sheet);
// The column names of a GetQueryColumns list, in table order.
std::vector<std::string> ColumnNames(const vb::Variant& columns);
// Row 1 from A: one name per cell, filled RGB(204, 255, 255); cells beyond them keep what they hold.
void WriteHeaderRow(xl::Worksheet& sheet, const std::vector<std::string>& names);
// The last row of the sheet's used range (1 on an empty sheet).
long LastUsedRow(xl::Worksheet& sheet);
// Clears (values and formats) A2 to the cell in the used range's last row and in column lastColumn:
// the rows an earlier query left.
void ClearOldRows(xl::Worksheet& sheet, long lastColumn);
class QueryStatement;

// The rows a sheet holds below its header row.
inline constexpr long kSheetDataRows = xl::kMaxRows - 1;
// What a query raises when it finds more rows than the sheet holds below its header: it has changed
// nothing on the sheet. matched: the rows the conditions found.
struct ResultTooLarge {
  long long matched;
};
// Opens the rows of the statement (in orderBy's order, when given) once they are counted and known
// to fit below the header; raises ResultTooLarge before any row is read when they do not.
db::Recordset OpenResultRows(db::Connection& cn, const QueryStatement& statement, std::string_view orderBy = {});
// Tells the person how many records the conditions found, how many rows a sheet holds and that the
// sheet is as it was, so that they narrow the conditions.
void ShowResultTooLarge(const ResultTooLarge& result);

// The rows of a recordset as a (row, column) block from 0, Null as the empty text; Empty when there
// are none. The recordset ends at its end.
vb::Variant ResultBlock(db::Recordset& rs);
// Writes a (row, column) block of stored values from A2 in one assignment, the text columns' values
// as text (WriteStoredBlock).
void WriteResultBlock(xl::Worksheet& sheet, const vb::Variant& block, const std::vector<bool>& textColumns);

// The notice of a query that could not be made (the database or table unreadable, the statement
// refused, the sheet not writable): "错误，未查询到数据", closing itself after 2 seconds. A query that
// finds nothing shows no notice.
void ShowQueryFailed();

}  // namespace qor

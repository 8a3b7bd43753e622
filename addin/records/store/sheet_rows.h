// Writing the rows of a database table onto the sheet that shows it: the header fill, clearing the
// rows below the header, and one block write of stored rows by their columns' types.
//
// Every command that puts stored rows onto a sheet (the queries, the tables opened on their sheets)
// writes them through WriteStoredBlock, so that the sheet shows what is stored, as it is stored: a
// text column's value stays the text it is (007 stays 007, 1.50 stays 1.50, =1+1 stays a text),
// and 保存, 删除, 修改 and the send find the stored entry in the row again.
#pragma once

#include <vector>

#include "platform/vb/variant.h"

namespace db {
class Recordset;
}
namespace xl {
class Worksheet;
}

namespace qor {

// The fill of header cells: RGB(204, 255, 255).
inline constexpr long kHeaderFillColor = 16777164;

// Runs a host step the way a "resume next" routine does: a failure skips the step only.
template <class Step>
void SkipOnError(Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// Which columns of a row set are text columns: from a recordset's fields, or from a column list as
// GetQueryColumns gives it (name, ADO type name, size per column).
std::vector<bool> TextColumnsOf(const db::Recordset& rs);
std::vector<bool> TextColumnsOfList(const vb::Variant& queryColumns);

// Clears values and formats of the block from A2 to (lastRow, lastColumn); nothing when lastRow < 2.
void ClearBelowHeader(xl::Worksheet& sheet, long lastRow, long lastColumn);

// Writes a (row, column) block of stored values in one assignment, its top left cell at (row,
// column). A value of a text column goes in as text, never read again as a number, a date or a
// formula; number, date and Yes/No values go in as the values they are (a date keeps its day).
void WriteStoredBlock(xl::Worksheet& sheet, long row, long column, vb::Variant block,
                      const std::vector<bool>& textColumns);

// Writes the rows (a (field, row) array as the table readers give it) as one block from A2, one table
// row per sheet row, Null as empty text, by WriteStoredBlock. Nothing for Empty.
void WriteRowsFromA2(xl::Worksheet& sheet, const vb::Variant& rows, const std::vector<bool>& textColumns);

}  // namespace qor

// The stored entry a row of a list or outbox sheet is. 保存, 删除, 修改 and the sending of the outbox
// all take a sheet row for a stored entry by this one rule, so that no row deletes, overwrites or
// marks an entry that another row shows:
// - column A names the entry: it holds its 序号 (a whole number, or a text of digits), and the
//   table has a row of that 序号;
// - no other row of the sheet shows that 序号 in its column A;
// - where asked, the row's fields are the entry's fields, compared as the column stores them (a
//   date, a time or a number cell by the text or number the table keeps for it).
// The fields of a mail are the ones a person fills: 收件人, 抄送, 主题, 内容, 附件. A stored mail
// without 收件人 is an alert: the recipients and copies are filled in on the sheet, and it is the
// row's mail when its subject, body and attachments are the row's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/variant.h"

namespace xl {
class Worksheet;
}

namespace qor {

// The cells of one sheet row from column A, as the host gives them.
using SheetRowCells = std::vector<vb::Variant>;

enum class EntryFault {
  None,          // the row is the entry
  NoEntry,       // column A names no stored entry
  SharedNumber,  // another row of the sheet shows the same 序号
  FieldsDiffer,  // the row's fields are not the entry's
};

struct RowEntry {
  EntryFault fault = EntryFault::NoEntry;
  long long number = 0;  // the 序号 column A names (0 when it names none)
  long otherRow = 0;     // SharedNumber: the first other sheet row showing it
};

// The sheet columns (from 1, column A being 序号) that make a row of the table the entry it is:
// the five a person fills for 发件箱, every column past 序号 for the other tables.
std::vector<long> EntryColumns(const std::string& table, long columnCount);

// Whether the row's cells are the stored row's fields in the entry columns of the table. A cell the
// column cannot hold is no stored field; an empty cell is the same as a field without value.
bool IsStoredFields(const std::string& table, const db::Recordset& stored, const SheetRowCells& cells);

// Whether the stored mail is marked as sent (发送状态 TRUE in any letter case).
bool IsSentMail(const db::Recordset& stored);

// The rule for sheet row `row` (rows: the data rows of the sheet from row 2, cells from column A).
// compareFields: the row must show the entry's fields too (删除 and the sending, not 修改).
RowEntry EntryOfRow(db::Connection& cn, const std::string& table, const std::vector<SheetRowCells>& rows, long row,
                    bool compareFields);

// The stored row of a 序号; the recordset is at EOF when the table has none.
db::Recordset StoredEntry(db::Connection& cn, const std::string& table, long long number);

// The row a fault names and why: "第4行与第2行序号相同", "第4行与已保存数据不符",
// "第4行没有对应的已保存数据". Empty for None.
std::string EntryFaultText(long row, const RowEntry& entry);

// The data rows of a table's sheet, from row 2 to the used range's last row, columns A to the
// table's last column.
std::vector<SheetRowCells> SheetRowsOf(xl::Worksheet& sheet, long columns);

// The number column A shows, read as a 序号; nothing when it shows none.
std::optional<long long> ShownNumber(const SheetRowCells& cells);

}  // namespace qor

// The stored entry a row of a list or outbox sheet is. 保存, 删除, 修改 and the sending of the outbox
// all take a sheet row for a stored entry by this one rule, read from the table at the moment the
// command runs, so that no row deletes, overwrites, stores twice or sends an entry that another row
// shows:
// - a row whose column A holds the 序号 of a stored entry (a whole number, or a text of digits) and
//   whose fields are that entry's fields is that entry;
// - a row whose fields are those of a stored entry that no row shows so is that entry too, whatever
//   its column A holds: cells inserted or deleted by hand move the fields away from their 序号;
// - a row whose column A names an entry whose fields another row shows is not that entry;
// - a row whose column A names an entry that no other row shows, with other fields, is that entry
//   changed on the sheet.
// The fields are compared as the column stores them (a date, a time or a number cell by the text or
// number the table keeps for it), exactly: only the addresses of a mail ignore letter case. The
// fields of a mail are the ones a person fills: 收件人, 抄送, 主题, 内容, 附件. A stored mail without
// 收件人 is an alert: the recipients and copies are filled in on the sheet, and it is the row's mail
// when the row names it and its subject, body and attachments are the row's.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/types.h"
#include "platform/vb/variant.h"

namespace xl {
class Worksheet;
}

namespace qor {

// The cells of one sheet row from column A, as the host gives them.
using SheetRowCells = std::vector<vb::Variant>;

enum class EntryFault {
  None,            // the row is the entry
  NoEntry,         // the row is no stored entry (number: the 序号 its column A names that the table lacks)
  SharedNumber,    // another row of the sheet shows the same 序号
  FieldsDiffer,    // column A names the entry, which no other row shows: the row is it, changed
  ShownElsewhere,  // column A names the entry, but another row shows its fields
  Repeat,          // the row shows the fields of the entry another row is
};

struct RowEntry {
  EntryFault fault = EntryFault::NoEntry;
  long long number = 0;  // the entry the row is or names (0 when it names none)
  long otherRow = 0;     // SharedNumber, ShownElsewhere, Repeat: the other sheet row
};

// The sheet columns (from 1, column A being 序号) that make a row of the table the entry it is:
// the five a person fills for 发件箱, every column past 序号 for the other tables.
std::vector<long> EntryColumns(const std::string& table, long columnCount);

// The two columns by which 保存 finds a row of the table already stored (none for 发件箱, whose
// mails are told apart by all their fields).
std::optional<std::pair<long, long>> KeyColumns(const std::string& table);

// Whether the row's cells are the stored row's fields in the entry columns of the table. A cell the
// column cannot hold is no stored field; an empty cell is the same as a field without value.
bool IsStoredFields(const std::string& table, const db::Recordset& stored, const SheetRowCells& cells);

// Whether the stored mail is marked as sent (发送状态 TRUE in any letter case).
bool IsSentMail(const db::Recordset& stored);

// A mail's fields as one text: rows with equal texts are the same mail (addresses of any case).
std::string MailFieldsText(const SheetRowCells& cells);

// Whether an outbox row read again (now) still shows the mail it showed before: the same 序号 in
// column A and the same fields a person fills. A row edited, inserted or deleted meanwhile does not,
// and takes no mark meant for that mail.
bool ShowsSameMail(const SheetRowCells& before, const SheetRowCells& now);

// Which stored entry each data row of a sheet is, decided for all rows at once from the table as it
// is stored now.
class SheetEntries {
 public:
  // rows: the data rows from sheet row 2, cells from column A.
  SheetEntries(db::Connection& cn, const std::string& table, std::vector<SheetRowCells> rows);

  // What sheet row `row` is. strictNumbers: a row whose 序号 another row shows as well is no entry
  // of its own, whatever its fields (删除 and 修改 take neither of two such rows).
  RowEntry Of(long row, bool strictNumbers = false) const;
  // The sheet row that is the entry; 0 when no row is.
  long RowOf(long long number) const;
  // Whether the table has a stored entry of that 序号, and whether it is a mail marked as sent.
  bool IsStored(long long number) const { return index_.contains(number); }
  bool IsSent(long long number) const;
  // Whether the row's entry columns are all empty.
  bool IsBlankRow(long row) const;
  const std::vector<SheetRowCells>& Rows() const { return rows_; }

  // A sheet row whose entry would take the keys (KeyColumns) that another stored entry has, once
  // the changed rows are written to the entries they are.
  struct KeyClash {
    long row = 0;
    long long other = 0;  // the other entry
    long otherRow = 0;    // the sheet row that is it; 0 when none
  };
  std::vector<KeyClash> KeyClashes(const std::vector<std::pair<long, long long>>& changed) const;
  // The clash as the user reads it: "第3行的【分组、收件人邮箱】与第2行相同" (or "与已保存的序号2相同"
  // when no row is that entry).
  std::string KeyClashText(const KeyClash& clash) const;

 private:
  struct Stored {
    long long number = 0;
    std::vector<vb::Variant> values;
  };
  bool Same(const SheetRowCells& cells, const Stored& stored, bool alertTakesRecipients) const;
  std::optional<std::string> KeyText(const std::vector<vb::Variant>& values, bool fromSheet) const;
  std::optional<std::string> FieldsText(const std::vector<vb::Variant>& cells) const;
  void Decide();

  std::string table_;
  std::vector<SheetRowCells> rows_;
  std::vector<std::string> names_;
  std::vector<db::ColumnType> types_;
  std::vector<Stored> stored_;
  std::map<long long, std::size_t> index_;  // 序号 -> position in stored_
  std::vector<RowEntry> found_;             // by row index (sheet row - 2)
  std::vector<long> sharedWith_;            // the first other row showing the same 序号; 0: none
  std::map<long long, long> rowOf_;         // entry -> the sheet row that is it
};

// The stored row of a 序号; the recordset is at EOF when the table has none.
db::Recordset StoredEntry(db::Connection& cn, const std::string& table, long long number);

// The row a finding names and why: "第4行与第2行序号相同", "第4行与已保存数据不符",
// "第4行没有对应的已保存数据", "第3行的序号所指数据在第4行", "第5行与第2行数据重复". Empty for None.
std::string EntryFaultText(long row, const RowEntry& entry);

// The data rows of a table's sheet, from row 2 to the used range's last row, columns A to the
// table's last column; column A of a row a set-up dialog numbered is empty (SetAsideDialogNumbers).
std::vector<SheetRowCells> SheetRowsOf(xl::Worksheet& sheet, long columns);

// Only rows that came from the table show a 序号: column A of the rows of sheet that a set-up dialog
// numbered (its numbering, dialog_numbering.h) is taken for empty. The rows so changed (index into
// rows) with the number each showed.
std::vector<std::pair<std::size_t, long long>> SetAsideDialogNumbers(xl::Worksheet& sheet,
                                                                     std::vector<SheetRowCells>& rows);

// The number column A shows, read as a 序号; nothing when it shows none.
std::optional<long long> ShownNumber(const SheetRowCells& cells);

}  // namespace qor

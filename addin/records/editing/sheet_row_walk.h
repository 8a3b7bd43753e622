// The steps 修改 and 删除 share on the active sheet: the selected data rows, the protection lifted
// around the writes and put back after them, the cell values by the rules the written fields take,
// and the checked names and bound values of one statement per sheet row.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/types.h"
#include "platform/vb/variant.h"

namespace xl {
class Application;
class Worksheet;
}

namespace qor {

// The rows of the host's selection, area by area from the top; row 1 (the captions) is never
// among them, and a row selected in two areas comes twice.
std::vector<long> SelectedDataRows(xl::Application& host);

// Sets EventsSuspended and makes the cells writable; the restoring step clears it again, unlocks
// every cell but the given column ("A:A") and protects the sheet.
void LoosenSheetProtection(xl::Worksheet& sheet);
void RestoreSheetProtection(xl::Worksheet& sheet, const std::string& lockColumn);
void RestoreSheetProtection(xl::Worksheet& sheet, long lockColumn);

// The active worksheet of the host a record operation works on; null when there is none.
xl::Worksheet* ActiveRecordSheet();
bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names);

// The value of a cell of the sheet, and whether a value is empty (no value or the empty text).
vb::Variant CellValue(xl::Worksheet& sheet, long row, long column);
bool IsEmptyText(const vb::Variant& value);
// C(1) > 0: the row's first cell holds a number above 0 (an empty cell or a text does not).
bool NumberedRow(xl::Worksheet& sheet, long row);

// The record table behind a record sheet of kind 3, 4, 6 or 7 (the sheet's name, without 记录 on a
// record sheet beside its input sheet) and the key whose item rows describe its columns (for a group,
// its first key entered by group: empty when it has none).
struct RecordSheetTable {
  std::string table;
  std::string key;
  bool group = false;
};
RecordSheetTable RecordTableOfSheet(const std::string& systemDatabase, const std::string& sheetName, int kind);

// How a written field takes its cell's value.
enum class ValueRule { AsRead, EmptyAsText, Text, Flag, Logical };
// The value of a cell for a column of the given ADO type name (as GetQueryColumns gives it). An
// empty cell becomes the empty text in a text column and no value (Null) in any other column; under
// Logical it is No, and any other cell stays as it is for the save's conversion to read.
vb::Variant WrittenValue(const vb::Variant& cell, ValueRule rule, const std::string& adoType);

// The column list of a table (GetQueryColumns): names and ADO type names in the table's order.
struct TableColumns {
  std::vector<std::string> names;
  std::vector<std::string> types;
  bool Empty() const { return names.empty(); }
  long Ub() const { return static_cast<long>(names.size()) - 1; }
};
TableColumns ReadTableColumns(const std::string& database, const std::string& table);

// The checked and quoted names of one table of a connection, read from the catalog once for a
// whole run (the schema names a file attached to the connection; empty: its own file).
class TableNames {
 public:
  TableNames(db::Connection& cn, const std::string& table, const std::string& schema = {});
  const std::string& Table() const { return table_; }
  // The quoted name of a column; NoSuchColumn when the table has none of that name.
  const std::string& Column(const std::string& name) const { return Find(name).quoted; }
  const db::ColumnType& TypeOf(const std::string& name) const { return Find(name).type; }
  // Whether the table has a column 序号, which orders its rows.
  bool Numbered() const { return numbered_; }
  // The quoted name of a key column, whose index serving db::CaseBlindKeyMatch is made sure of at its
  // first use in the run (db::EnsureKeyIndex).
  const std::string& KeyColumn(db::Connection& cn, const std::string& name) const;

 private:
  struct Entry {
    std::string name;
    std::string quoted;
    db::ColumnType type;
  };
  const Entry& Find(const std::string& name) const;
  std::string table_;
  std::string rawTable_;
  std::string storedTable_;  // the name as the catalog holds it
  std::vector<Entry> columns_;
  bool numbered_ = false;
  std::string schema_;
  mutable std::vector<std::string> keyed_;  // key columns whose index was made sure of
};

// One row statement of a run: "<table>" and "<column> = ?" parts whose names are checked against
// the catalog and quoted, the values bound.
class RowStatement {
 public:
  RowStatement(db::Connection& cn, const TableNames& names);
  // Adds a match on the column (an empty text also matching no value when emptyMatchesNull).
  void Match(const std::string& column, const vb::Variant& value, bool emptyMatchesNull = false);
  // Adds a match on a record key column: the key in any letter case, as LCase folds it in every script
  // (the column's NOCASE folds A–Z alone), found through the column's index (db::CaseBlindKeyMatch).
  void MatchKey(const std::string& column, const std::string& key);
  // Sets the column to the value as the column takes it (a number text in a number column becomes
  // the number); a value the column refuses raises db::Error TypeMismatch. No value stays no value.
  void Set(const std::string& column, const vb::Variant& value);
  // Sets the column to the value as the save stores it: a value the column refuses, or a text beyond
  // its size, ends the run with the save's refusal (SaveFailure) naming record (from 1) and the column.
  void SetAsSaved(const std::string& column, const vb::Variant& value, long record);
  // UPDATE of the first stored row that matches (by 序号 when the table has it, else by insertion);
  // raises db::Error NoCurrentRecord when none does.
  void UpdateFirstMatch();
  // DELETE of every stored row that matches; no row is no failure. The number of rows deleted.
  long long DeleteMatches();

 private:
  std::string Where() const;
  db::Connection& cn_;
  const TableNames& names_;
  std::vector<std::string> matches_;
  db::Params matchValues_;
  std::vector<std::string> sets_;
  db::Params setValues_;
};

}  // namespace qor

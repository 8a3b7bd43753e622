// The rows of a query, as an ADO recordset with a keyset cursor gives them: all rows are read when it
// opens; fields by index or name with their type, defined size and value; EOF and MoveNext; GetRows;
// and, when every column comes from one table, AddNew / field assignment / Update and Delete, which
// write through at once.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/types.h"
#include "platform/vb/variant.h"

namespace db {

namespace detail { struct Handle; }

struct Field {
  std::string name;          // the column's name in the result
  ColumnType type;           // from the declared type of its table column
  std::string sourceColumn;  // the table column it comes from (empty for an expression)
  DataType Type() const { return type.type; }
  long DefinedSize() const { return type.definedSize; }
};

class Recordset {
 public:
  Recordset() = default;
  Recordset(std::shared_ptr<detail::Handle> handle, std::string_view sql, std::span<const vb::Variant> params);

  bool IsOpen() const { return handle_ != nullptr; }
  void Close();

  // ADO's EOF and BOF (the C library owns the name EOF).
  bool Eof() const { return current_ >= RecordCount(); }
  bool Bof() const { return current_ < 0 || RecordCount() == 0; }
  long RecordCount() const { return static_cast<long>(rowids_.size()); }
  void MoveFirst() { current_ = 0; }
  void MoveNext();
  void MoveLast() { current_ = RecordCount() - 1; }
  long AbsolutePosition() const { return current_; }

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  const Field& Fields(int index) const;
  // The index of a field by name (letter case ignored), -1 when there is none.
  int FieldIndex(std::string_view name) const;

  // The current row's value; NoCurrentRecord at EOF, NoSuchColumn for an unknown field.
  const vb::Variant& Value(int index) const;
  const vb::Variant& Value(std::string_view name) const;
  // Assigns a field of the current (or new) row as Jet converts it; written by Update.
  void SetValue(int index, const vb::Variant& value);
  void SetValue(std::string_view name, const vb::Variant& value);

  // Starts a new row; Update inserts it and makes it the current row.
  void AddNew();
  // Writes the assigned fields: the new row of AddNew, or the current row. A current row that is
  // no longer in the table raises NoCurrentRecord.
  void Update();
  void CancelUpdate();
  // Deletes the current row from its table; the cursor stays on the gap (MoveNext goes on).
  void Delete();

  bool Updatable() const { return !table_.empty(); }
  const std::string& SourceTable() const { return table_; }

  // The rows from the current one to the end as a (field, row) array from 0, as ADO's GetRows;
  // Empty when there are none. The values move into the array: afterwards the recordset is at EOF
  // and holds no rows.
  vb::Variant GetRows();

 private:
  enum class EditMode { None, Edit, Add };
  int CheckedIndex(std::string_view name) const;
  void RequireUpdatable() const;
  void ReloadRow(long row, std::int64_t rowid);

  std::shared_ptr<detail::Handle> handle_;
  std::vector<Field> fields_;
  std::string table_;                   // the one source table, when updatable
  // Row after row; a deque grows without moving the rows read so far.
  std::deque<vb::Variant> values_;
  std::deque<std::int64_t> rowids_;     // rowid of each row (0 when not updatable)
  std::vector<bool> deleted_;
  long current_ = 0;
  EditMode mode_ = EditMode::None;
  std::vector<vb::Variant> pending_;
  std::vector<bool> assigned_;
};

}  // namespace db

// The new records of an input sheet's save, held until the record table has taken them: the record
// sheet then shows only the records stored, one after another below its last row, so that it never
// shows a record the record table does not hold.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "addin/records/store/sheet_kind.h"
#include "platform/vb/variant.h"

namespace xl {
class Worksheet;
}

namespace qor::input_save {

class NewRecords {
 public:
  // count records of `columns` items, to go below row lastRow of the record sheet; each record starts
  // as the sheet's row it would take shows it.
  NewRecords(xl::Worksheet& records, long lastRow, long count, long columns);

  long Count() const { return count_; }
  long Columns() const { return columns_; }

  // Item `column` of record a (both from 1) takes the value as the input cell holds it; outside the
  // records and their items nothing is kept.
  void Set(long a, long column, const vb::Variant& value);
  const vb::Variant& At(long a, long column) const;
  vb::Variant& At(long a, long column);

  // Only the first count records are made; those after them are dropped.
  void KeepFirst(long count) {
    if (count < count_) count_ = count < 0 ? 0 : count;
  }

  // The records holding a value in any item, in order; an empty record is passed over.
  std::vector<long> Filled() const;

  // The sheet row record a took when it was placed; 0 while it is not on the sheet.
  long RowOf(long a) const;

  // Called for each item set on a record placed: the record, its sheet row, the item and its value.
  using PlacedItem = std::function<void(long a, long row, long column, const vb::Variant& value)>;

  // Writes the filled records to the record table (WriteRecordRows with name, byGroup and kind), then
  // places the records it took on the record sheet, hands each item set on them to `placed` (the
  // tolerance marks) and queues their alerts. No filled record: "没有数据需要保存". True only when every
  // filled record was stored; when some were not (each named by the writer), the user is told how
  // many were and were not.
  bool Store(const std::string& name, bool byGroup, SheetKind kind, const PlacedItem& placed);

 private:
  vb::Variant Rows(const std::vector<long>& records) const;
  void Place(const std::vector<long>& records, const PlacedItem& placed);

  xl::Worksheet& sheet_;
  long lastRow_;
  long count_;
  long columns_;
  vb::Array values_;
  std::vector<char> set_;  // item set from the input sheet, (a − 1) · columns + column − 1
  std::vector<long> rows_;  // sheet row of each record placed
};

}  // namespace qor::input_save

/*
 * Buffers the new records of a save between the input sheet and the two places they end up in. The
 * constructor fills the buffer from the sheet rows below the last record, Set lays the input over
 * it and flags each item, and Store sends the filled records to the record table first. Only what
 * the table took is then placed on the sheet and handed to the alerts, so a refused write leaves
 * the sheet untouched.
 */
#include "addin/records/store/new_records.h"

#include <exception>

#include "addin/records/store/record_rows.h"
#include "addin/records/store/tolerance_alerts.h"
#include "common/timed_msgbox.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor::input_save {
namespace {

// A zero, a False or a text of spaces is a value here, so a record holding just that is still
// saved.
bool IsBlankValue(const vb::Variant& v) { return v.IsEmpty() || v.IsNull() || (v.IsString() && v.AsString().empty()); }

}  // namespace

NewRecords::NewRecords(xl::Worksheet& records, long lastRow, long count, long columns)
    : sheet_(records), lastRow_(lastRow), count_(count < 0 ? 0 : count), columns_(columns < 0 ? 0 : columns) {
  if (count_ == 0 || columns_ == 0) return;
  values_ = vb::Array(1, count_, 1, columns_);
  try {
    // With lastRow 10 and three records this reads rows 11 to 13. If the read fails, the error is
    // dropped and the records go on without the sheet's values.
    const vb::Variant shown =
        RangeValues(sheet_.Range(sheet_.Cells(lastRow_ + 1, 1), sheet_.Cells(lastRow_ + count_, columns_)));
    const vb::Array& v = shown.AsArray();
    for (long a = 1; a <= count_; ++a)
      for (long c = 1; c <= columns_; ++c) values_(a, c) = v(a, c);
  } catch (const std::exception&) {
  }
  // Cleared after the prefill, so values taken from the sheet do not count as set.
  set_.assign(static_cast<std::size_t>(count_ * columns_), 0);
  rows_.assign(static_cast<std::size_t>(count_), 0);
}

void NewRecords::Set(long a, long column, const vb::Variant& value) {
  if (a < 1 || a > count_ || column < 1 || column > columns_) return;
  values_(a, column) = value;
  // With 4 columns, item 3 of record 2 has flag (2 - 1) * 4 + 3 - 1 = 6. The index does not depend
  // on count_, so it stays right after KeepFirst. A blank value is flagged too.
  set_[static_cast<std::size_t>((a - 1) * columns_ + column - 1)] = 1;
}

const vb::Variant& NewRecords::At(long a, long column) const { return values_(a, column); }
// Does not check the range and does not flag the item: a change made through it reaches the record
// table, but the sheet only if the item was set or its record moves up.
vb::Variant& NewRecords::At(long a, long column) { return values_(a, column); }

// Values prefilled from the sheet count as well, not just those passed to Set.
std::vector<long> NewRecords::Filled() const {
  std::vector<long> filled;
  for (long a = 1; a <= count_; ++a)
    for (long c = 1; c <= columns_; ++c)
      if (!IsBlankValue(values_(a, c))) {
        filled.push_back(a);
        break;
      }
  return filled;
}

long NewRecords::RowOf(long a) const {
  return a >= 1 && a <= count_ ? rows_[static_cast<std::size_t>(a - 1)] : 0;
}

vb::Variant NewRecords::Rows(const std::vector<long>& records) const {
  vb::Array rows(1, static_cast<long>(records.size()), 1, columns_);
  for (std::size_t i = 0; i < records.size(); ++i)
    for (long c = 1; c <= columns_; ++c) rows(static_cast<long>(i) + 1, c) = values_(records[i], c);
  return vb::Variant(std::move(rows));
}

// With lastRow_ 10 and records 1 and 3 stored, record 1 goes to row 11, its own, and record 3 to
// row 12 instead of 13, so record 3 counts as moved.
void NewRecords::Place(const std::vector<long>& records, const PlacedItem& placed) {
  long row = lastRow_;
  for (long a : records) {
    ++row;
    // Noted before any cell is written, so RowOf already answers inside the placed callback.
    rows_[static_cast<std::size_t>(a - 1)] = row;
    // A record that moves up over one not stored takes its whole row; one in its own row only the
    // items the input sheet gave it.
    const bool moved = row != lastRow_ + a;
    for (long c = 1; c <= columns_; ++c) {
      const bool set = set_[static_cast<std::size_t>((a - 1) * columns_ + c - 1)] != 0;
      if (!set && !moved) continue;
      try {
        xl::PutValues(sheet_.Cells(row, c), values_(a, c));
      } catch (const std::exception&) {
        // A cell that cannot be written is skipped along with its callback; the other items still
        // go on.
        continue;
      }
      if (set && placed) placed(a, row, c, values_(a, c));
    }
  }
}

bool NewRecords::Store(const std::string& name, bool byGroup, SheetKind kind, const PlacedItem& placed) {
  const std::vector<long> filled = Filled();
  if (filled.empty()) {
    TimedMsgBox("没有数据需要保存", "提示", 64, 2500);
    return false;
  }
  // A separate copy, because the writer changes blank cells in it while values_ keeps its own.
  vb::Variant rows = Rows(filled);
  std::vector<bool> stored;
  if (!WriteRecordRows(rows, name, byGroup, kind, &stored)) return false;

  std::vector<long> taken;
  // The writer's flags follow the order of filled, not the record numbers: filled 1 and 3 with
  // flags true and false gives record 1 alone.
  for (std::size_t i = 0; i < filled.size(); ++i)
    if (i < stored.size() && stored[i]) taken.push_back(filled[i]);
  Place(taken, placed);
  if (!taken.empty()) {
    // The rows as the writer left them (blank cells as empty texts) go to the alerts.
    vb::Array takenRows(1, static_cast<long>(taken.size()), 1, columns_);
    long t = 0;
    for (std::size_t i = 0; i < filled.size(); ++i) {
      if (i >= stored.size() || !stored[i]) continue;
      ++t;
      for (long c = 1; c <= columns_; ++c) takenRows(t, c) = rows.AsArray()(static_cast<long>(i) + 1, c);
    }
    vb::Variant alerts(std::move(takenRows));
    // Runs before the count is compared, so a partly stored save still queues alerts for the rows
    // that went in.
    QueueToleranceAlerts(alerts, name, kind);
  }
  if (taken.size() == filled.size()) return true;
  TimedMsgBox("已保存" + std::to_string(taken.size()) + "条记录，" + std::to_string(filled.size() - taken.size()) +
                  "条记录没有保存",
              "提示", 64, 2500);
  return false;
}

}  // namespace qor::input_save

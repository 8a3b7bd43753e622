#include "addin/records/store/stored_entry.h"

#include "addin/records/store/record_rows.h"
#include "common/typed_number.h"
#include "platform/db/catalog.h"
#include "platform/db/error.h"
#include "platform/db/values.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kOutbox = "发件箱";

bool IsBlank(const vb::Variant& v) { return v.IsEmpty() || v.IsNull() || (v.IsString() && v.AsString().empty()); }

// The value as the column keeps it, as text to compare: letter case aside, as the table's text
// columns compare. Nothing when the column cannot hold the value.
std::optional<std::string> StoredForm(const vb::Variant& v, const db::ColumnType& type) {
  if (IsBlank(v)) return std::string();
  try {
    const vb::Variant kept = db::CoerceForColumn(v, type);
    return IsBlank(kept) ? std::string() : vb::LCase(vb::CStr(kept));
  } catch (const db::Error&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<long> EntryColumns(const std::string& table, long columnCount) {
  std::vector<long> columns;
  const long last = table == kOutbox ? 6 : columnCount;
  for (long c = 2; c <= last && c <= columnCount; ++c) columns.push_back(c);
  return columns;
}

bool IsStoredFields(const std::string& table, const db::Recordset& stored, const SheetRowCells& cells) {
  // An alert has no recipients of its own: the person gives them on the sheet.
  const bool alert = table == kOutbox && stored.FieldCount() > 2 && IsBlank(stored.Value(1));
  for (long c : EntryColumns(table, stored.FieldCount())) {
    const int field = static_cast<int>(c - 1);
    if (alert && (c == 2 || (c == 3 && IsBlank(stored.Value(field))))) continue;
    const vb::Variant cell = c <= static_cast<long>(cells.size()) ? cells[c - 1] : vb::Variant();
    const std::optional<std::string> shown = StoredForm(cell, stored.Fields(field).type);
    const std::optional<std::string> kept = StoredForm(stored.Value(field), stored.Fields(field).type);
    if (!shown || shown != kept) return false;
  }
  return true;
}

bool IsSentMail(const db::Recordset& stored) {
  const int state = stored.FieldIndex("发送状态");
  return state >= 0 && !stored.Value(state).IsNull() && vb::UCase(vb::CStr(stored.Value(state))) == "TRUE";
}

std::vector<SheetRowCells> SheetRowsOf(xl::Worksheet& sheet, long columns) {
  const xl::Range used = sheet.UsedRange();
  const long last = used.Row() + used.Rows().Count() - 1;
  std::vector<SheetRowCells> rows;
  if (last < 2 || columns < 1) return rows;
  const vb::Variant values = RangeValues(sheet.Range(sheet.Cells(2, 1), sheet.Cells(last, columns)));
  const vb::Array& a = values.AsArray();
  for (long r = a.LBound(1); r <= a.UBound(1); ++r) {
    SheetRowCells cells;
    for (long c = a.LBound(2); c <= a.UBound(2); ++c) cells.push_back(a(r, c));
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::optional<long long> ShownNumber(const SheetRowCells& cells) {
  if (cells.empty()) return std::nullopt;
  return SerialNumberOf(cells[0]);
}

db::Recordset StoredEntry(db::Connection& cn, const std::string& table, long long number) {
  db::Catalog cat(cn);
  const std::string first = cat.CheckedColumn(table, cat.Columns(table).at(0).name);
  return cn.Open("SELECT * FROM " + cat.CheckedTable(table) + " WHERE " + first + " = ?",
                 {vb::Variant(static_cast<double>(number))});
}

RowEntry EntryOfRow(db::Connection& cn, const std::string& table, const std::vector<SheetRowCells>& rows, long row,
                    bool compareFields) {
  RowEntry entry;
  const long index = row - 2;
  if (index < 0 || index >= static_cast<long>(rows.size())) return entry;
  const std::optional<long long> number = ShownNumber(rows[index]);
  if (!number) return entry;
  entry.number = *number;
  for (long other = 0; other < static_cast<long>(rows.size()); ++other)
    if (other != index && ShownNumber(rows[other]) == number) {
      entry.fault = EntryFault::SharedNumber;
      entry.otherRow = other + 2;
      return entry;
    }
  const db::Recordset stored = StoredEntry(cn, table, *number);
  if (stored.Eof()) return entry;
  entry.fault = compareFields && !IsStoredFields(table, stored, rows[index]) ? EntryFault::FieldsDiffer : EntryFault::None;
  return entry;
}

std::string EntryFaultText(long row, const RowEntry& entry) {
  const std::string named = "第" + std::to_string(row) + "行";
  switch (entry.fault) {
    case EntryFault::None: return {};
    case EntryFault::NoEntry: return named + "没有对应的已保存数据";
    case EntryFault::SharedNumber: return named + "与第" + std::to_string(entry.otherRow) + "行序号相同";
    case EntryFault::FieldsDiffer: return named + "与已保存数据不符";
  }
  return {};
}

}  // namespace qor

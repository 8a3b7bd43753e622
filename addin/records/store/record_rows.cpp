#include "addin/records/store/record_rows.h"

#include <exception>
#include <optional>
#include <vector>

#include "addin/frame/addin_state.h"
#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/save_failure.h"
#include "addin/records/store/sheet_lookups.h"
#include "addin/records/store/stored_keys.h"
#include "addin/records/store/tolerance_alerts.h"
#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/timed_msgbox.h"
#include "platform/db/catalog.h"
#include "platform/db/connection.h"
#include "platform/db/identifier.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/convert.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

constexpr const char* kNothingToSave = "没有数据需要保存";
constexpr const char* kColumnMismatch = "数据行不一致，要删除并重新生成记录表";

bool IsBlank(const vb::Variant& v) { return v.IsEmpty() || v.IsNull() || (v.IsString() && v.AsString().empty()); }

// No values, or a single empty cell.
bool HoldsNoData(const vb::Variant& values) {
  if (!values.IsArray()) return true;
  const vb::Array& a = values.AsArray();
  if (a.Dimensions() != 2 || a.Count(1) < 1 || a.Count(2) < 1) return true;
  return a.Count(1) == 1 && a.Count(2) == 1 && IsBlank(a(a.LBound(1), a.LBound(2)));
}

// The item rows a record table follows: the key's, or those of the group's first key.
vb::Variant RecordItemRows(const std::string& sys, const std::string& name, bool byGroup) {
  if (!byGroup) return ReadItemRows(sys, name);
  const std::string key = FirstKeyOfGroup(sys, name);
  return key.empty() ? vb::Variant() : ReadItemRows(sys, key);
}


// The value stored for a cell: a blank cell is the empty text in a text column, No in a Yes/No column
// (as Jet stored it) and no value in the others; anything else as the column takes it, or the
// refusal of the row.
vb::Variant StoredValue(const vb::Variant& cell, const db::Column& column, long row) {
  if (IsBlank(cell)) {
    if (column.type.storage == db::Storage::Text) return vb::Variant("");
    return column.type.storage == db::Storage::Boolean ? vb::Variant(false) : vb::Variant::Null();
  }
  return ValueTheColumnTakes(cell, column, row);
}

// The statement that adds one row: with a key item the row goes in only when its key value is not
// stored yet in any letter case (StoredKeys, looked up inside the save's transaction, so a key
// repeated further down is stored once). When the key column is the table's primary key the insert itself
// leaves out a key stored already as well.
struct RowInsert {
  std::string table;
  std::string insert;
  std::string keyColumn;  // empty without a key item
  std::string keyName;    // the key column as the catalog holds it

  RowInsert(db::Catalog& cat, const std::string& name, const std::vector<db::Column>& columns,
            std::optional<long> keyItem) {
    table = cat.CheckedTable(name);
    std::string list, marks;
    for (const db::Column& c : columns) {
      list += (list.empty() ? "" : ", ") + db::QuoteIdentifier(c.name);
      marks += marks.empty() ? "?" : ", ?";
    }
    insert = "INSERT INTO " + table + " (" + list + ") VALUES (" + marks + ")";
    if (!keyItem) return;
    const std::string& key = columns[static_cast<std::size_t>(*keyItem)].name;
    keyColumn = db::QuoteIdentifier(key);
    keyName = key;
    const std::vector<std::string> primaryKey = cat.PrimaryKey(name);
    if (primaryKey.size() == 1 && primaryKey.front() == key) insert += " ON CONFLICT(" + keyColumn + ") DO NOTHING";
  }

  // True when the row was added, false when its key value is stored already.
  bool Add(db::Connection& cn, const db::Params& values, const std::string& keyValue, const StoredKeys* keys) const {
    if (keys != nullptr && keys->Holds(keyValue)) return false;
    return cn.Execute(insert, values) > 0;
  }
};

// A row with no value in any cell.
bool IsBlankRow(const vb::Array& rows, long a) {
  for (long c = rows.LBound(2); c <= rows.UBound(2); ++c)
    if (!IsBlank(rows(a, c))) return false;
  return true;
}

// Adds the rows in one transaction, passing blank rows over; throws SaveFailure (nothing committed)
// when a row cannot be stored. Gives whether each row was added.
std::vector<bool> AddRows(const std::string& rec, const std::string& name, const vb::Array& rows,
                          const vb::Variant& items, std::optional<long> keyItem) {
  db::Connection cn(ConnectionString(rec));
  db::Catalog cat(cn);
  const std::vector<db::Column> columns = cat.Columns(name);
  const RowInsert statement(cat, name, columns, keyItem);
  const std::string keyCaption = keyItem ? FieldText(FieldAt(items, 3, *keyItem)) : "";

  db::Transaction transaction(cn);
  std::optional<StoredKeys> keys;
  if (keyItem) keys.emplace(cn, name, statement.keyName, true);
  db::Params params(columns.size());
  const long c0 = rows.LBound(2);
  std::vector<bool> stored;
  for (long a = rows.LBound(1); a <= rows.UBound(1); ++a) {
    stored.push_back(false);
    if (IsBlankRow(rows, a)) continue;
    const std::string keyValue = keyItem ? vb::CStr(rows(a, c0 + *keyItem)) : std::string();
    const bool added = (!keyItem || !keyValue.empty()) && [&] {
      for (std::size_t j = 0; j < columns.size(); ++j)
        params[j] = StoredValue(rows(a, c0 + static_cast<long>(j)), columns[j], a - rows.LBound(1) + 1);
      return statement.Add(cn, params, keyValue, keys ? &*keys : nullptr);
    }();
    stored.back() = added;
    if (!added) TimedMsgBox(keyCaption + "：" + keyValue + "已录入", "忽略提示", 0, 1500);
  }
  transaction.Commit();
  return stored;
}

// The rows from A2 to the last filled cell of column A, columns 1 to n, with the sheet's rows shown.
vb::Variant ColumnARows(xl::Worksheet& sheet, long n) {
  try {
    sheet.Rows().SetHidden(false);
  } catch (const std::exception&) {
  }
  const long last = sheet.Cells(xl::kMaxRows, 1).End(xl::xlUp).Row();
  if (last < 2) return {};  // no record below the header
  return RangeValues(sheet.Range(sheet.Cells(2, 1), sheet.Cells(last, n)));
}

xl::Worksheet* SheetNamed(const std::string& name) {
  xl::Application* host = State().HostApplication;
  if (!host || !host->ActiveWorkbook()) return nullptr;
  return dynamic_cast<xl::Worksheet*>(host->ActiveWorkbook()->FindSheet(name));
}

void NotOpen(const std::string& sheet) { TimedMsgBox("没有打开【" + sheet + "】工作表，不能保存", "提示", 0, 2500); }

// Reads the data sheet with screen updating off, writes its rows and queues their alerts.
bool SaveSheetRows(const std::string& sheetName, const std::string& name, bool byGroup, long n, SheetKind kind) {
  xl::Application* host = State().HostApplication;
  xl::Worksheet* sheet = SheetNamed(sheetName);
  if (!host || !sheet) return false;
  host->SetScreenUpdating(false);
  vb::Variant values;
  try {
    values = ColumnARows(*sheet, n);
  } catch (const std::exception&) {
  }
  const bool written = WriteRecordRows(values, name, byGroup, kind);
  if (written) QueueToleranceAlerts(values, name, kind);
  host->SetScreenUpdating(true);
  return written;
}

}  // namespace

std::optional<long> KeyItemPosition(const vb::Variant& items) {
  const long last = items.AsArray().UBound(1);
  for (long k = 0; k < RowCount(items); ++k)
    if (FieldText(FieldAt(items, last, k)) == "主键") return k;
  return std::nullopt;
}

vb::Variant RangeValues(const xl::Range& range) {
  vb::Variant v = range.Value();
  if (v.IsArray()) return v;
  vb::Array one(1, 1, 1, 1);
  one(1, 1) = v;
  return vb::Variant(std::move(one));
}

std::string FirstKeyOfGroup(const std::string& systemDatabase, const std::string& group) {
  try {
    db::Connection cn(ConnectionString(systemDatabase));
    const std::string t = db::Catalog(cn).CheckedTable(kItemDetailTable);
    db::Recordset rs = cn.Open("SELECT 主键 FROM " + t + " WHERE 分组 = ? AND 按分组 = -1 ORDER BY 序号", {group});
    return rs.Eof() ? "" : FieldText(rs.Value(0));
  } catch (const std::exception&) {
    return "";
  }
}

bool WriteRecordRows(vb::Variant& values, const std::string& name, bool byGroup, SheetKind /*kind*/,
                     std::vector<bool>* stored) {
  const std::string sys = GetSystemDatabasePath();
  if (sys.empty()) return false;
  // No record database yet holds no table either: the save says which table is missing.
  const std::string rec = GetRecordDatabasePath();
  if (HoldsNoData(values)) {
    TimedMsgBox(kNothingToSave, "提示", 64, 2500);
    return false;
  }
  const vb::Variant items = RecordItemRows(sys, name, byGroup);
  if (RowCount(items) == 0) return false;
  const std::optional<long> keyItem = KeyItemPosition(items);

  const vb::Variant cols = rec.empty() ? vb::Variant() : GetQueryColumns(rec, "", name);
  if (RowCount(cols) == 0) {
    // A record database that another program holds beyond the wait limit is no missing table.
    if (!rec.empty() && !RunSave([&] { TableExists(rec, name); })) return false;
    forms::MsgBox("未生成[" + name + "]工作表", forms::vbOKOnly + forms::vbInformation, "出错提示");
    return false;
  }
  vb::Array& rows = values.AsArray();
  if (rows.Count(2) != RowCount(cols)) {
    forms::MsgBox(kColumnMismatch, forms::vbOKOnly, "提示");
    return false;
  }
  for (vb::Variant& cell : rows.Data())
    if (cell.IsEmpty() || cell.IsNull()) cell = vb::Variant("");
  if (keyItem && *keyItem >= rows.Count(2)) return false;

  std::vector<bool> added;
  if (!RunSave([&] { added = AddRows(rec, name, rows, items, keyItem); })) return false;
  if (stored != nullptr) *stored = std::move(added);
  return true;
}

bool SaveGroupRecordSheet(const std::string& group, SheetKind kind) {
  const std::string sys = GetSystemDatabasePath();
  if (sys.empty()) return false;
  const std::string key = FirstKeyOfGroup(sys, group);
  if (key.empty()) return false;
  const long n = RowCount(ReadItemRows(sys, key));
  if (n == 0) return false;
  if (kind == GroupRecordSheet && !SheetExists(group + "记录")) {
    NotOpen(group + "记录");
    return false;
  }
  if (!SheetExists(group)) {
    NotOpen(group);
    return false;
  }
  return SaveSheetRows(kind == GroupRecordSheet ? group + "记录" : group, group, true, n, kind);
}

bool SaveKeyDirectRecordSheet(const std::string& key, SheetKind kind) {
  if (GetSystemDatabasePath().empty()) return false;
  const long n = RowCount(ReadItemRows(GetSystemDatabasePath(), key));
  if (n == 0) return false;
  if (SheetExists(key + "记录")) return false;  // the key's records live on its record sheet
  if (!SheetExists(key)) {
    NotOpen(key);
    return false;
  }
  return SaveSheetRows(key, key, false, n, kind);
}

}  // namespace qor

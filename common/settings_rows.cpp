#include "common/settings_rows.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "common/data_paths.h"
#include "common/data_paths_own_write.h"
#include "common/db_access.h"
#include "common/db_access_open.h"
#include "common/runtime_state.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/identifier.h"
#include "platform/db/recordset.h"

namespace qor {

namespace {

// Entry (columnListEntry) of a column as GetQueryColumns lists it: 0 the name, 1 the type name, 2 the
// defined size; empty for any other entry.
std::string ColumnListText(const db::Field& column, int columnListEntry) {
  switch (columnListEntry) {
    case 0: return column.name;
    case 1: return GetAdoTypeName(static_cast<int>(column.Type()));
    case 2: return std::to_string(column.DefinedSize());
    default: return {};
  }
}

}  // namespace

bool SetSettingsValue(int row, int columnListEntry, int fieldPosition, std::string_view value) {
  const bool network = RuntimeState().NetworkModeOn;
  const std::string path = network ? GetSystemDatabasePath() : GetLocalSystemDatabasePath();
  if (path.empty()) return false;
  // One connection reads the column list and writes the field: the held one of the file, if any.
  const std::string table = db::QuoteIdentifier(kSettingsTable);
  db::Connection own;
  db::Connection* cn = nullptr;
  std::vector<db::Field> columns;
  try {
    cn = &OpenDatabase(path, "", own);
    // The table's columns in table order, from a statement that reads no row.
    const db::Recordset shape = cn->Open("SELECT * FROM " + table + " WHERE 0");
    for (int i = 0; i < shape.FieldCount(); ++i) columns.push_back(shape.Fields(i));
  } catch (const db::Error&) {
    return false;
  }
  if (columns.empty() || columnListEntry < 0 || columnListEntry > 2 || fieldPosition < 0 ||
      fieldPosition >= static_cast<int>(columns.size()))
    return false;
  // Names from the table's own column list, quoted.
  const std::string field = db::QuoteIdentifier(ColumnListText(columns[static_cast<std::size_t>(fieldPosition)], columnListEntry));
  const std::string number = db::QuoteIdentifier(ColumnListText(columns.front(), columnListEntry));
  OwnWriteToSystemDatabase write(path);
  try {
    cn->ExecuteOnExistingRow("UPDATE " + table + " SET " + field + " = ? WHERE " + number + " = ?",
                             {std::string(value), row});
    write.Committed();
    return true;
  } catch (const db::Error&) {
    // Above all the row is missing: only row 7 may be added, and only to the local copy.
  }
  if (row != NetworkRightsRow || network) return false;
  cn->Execute("INSERT INTO " + table + " (" + number + ", " + field + ") VALUES (?, ?)", {row, std::string(value)});
  return true;
}

bool SetSettingsValues(const std::vector<SettingsField>& fields) {
  const std::string path = RuntimeState().NetworkModeOn ? GetSystemDatabasePath() : GetLocalSystemDatabasePath();
  return SetSettingsValuesAt(path, fields);
}

bool SetSettingsValuesAt(const std::string& path, const std::vector<SettingsField>& fields) {
  if (path.empty() || fields.empty()) return false;
  try {
    vb::Variant columns = GetQueryColumns(path, "", kSettingsTable);
    if (!columns.IsArray()) return false;
    const vb::Array& list = columns.AsArray();
    const std::string table = db::QuoteIdentifier(kSettingsTable);
    const std::string number = db::QuoteIdentifier(list(0, 0).AsString());
    db::Connection cn(ConnectionString(path, GetDatabasePassword()));
    cn.BeginTrans();
    try {
      for (const SettingsField& f : fields) {
        if (f.fieldPosition < 1 || f.fieldPosition > list.UBound(2)) throw std::out_of_range("no such field");
        const std::string field = db::QuoteIdentifier(list(0, f.fieldPosition).AsString());
        // A missing row is reported by the layer as the error Jet gives: nothing is written.
        cn.ExecuteOnExistingRow("UPDATE " + table + " SET " + field + " = ? WHERE " + number + " = ?",
                                {f.value, f.row});
      }
      cn.CommitTrans();
    } catch (...) {
      cn.RollbackTrans();
      return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

vb::Variant ReadSettingsRows() {
  const std::string path = GetLocalSystemDatabasePath();
  if (path.empty()) return {};
  return QueryTableRows(path, "", kSettingsTable, "");
}

vb::Variant SettingsRowValue(const vb::Variant& rows, int row, int fieldPosition) {
  if (!rows.IsArray()) return {};
  const vb::Array& a = rows.AsArray();
  if (a.Dimensions() != 2 || fieldPosition < a.LBound(1) || fieldPosition > a.UBound(1) || row - 1 < a.LBound(2) ||
      row - 1 > a.UBound(2))
    return {};
  return a(fieldPosition, row - 1);
}

std::string ReadSettingsValue(int row, int fieldPosition) {
  vb::Variant v = SettingsRowValue(ReadSettingsRows(), row, fieldPosition);
  return v.IsString() ? v.AsString() : std::string();
}

long SettingsColumnCount() {
  const std::string path = GetLocalSystemDatabasePath();
  if (path.empty()) return 0;
  vb::Variant columns = GetQueryColumns(path, "", kSettingsTable);
  return columns.IsArray() ? columns.AsArray().Count(2) : 0;
}

}  // namespace qor

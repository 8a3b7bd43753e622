/*
 * Finds the system database, reads its tables and writes single settings fields. Callers take the
 * path from GetSetupDatabasePath, pass it to ReadSetupTableRows and pick fields out of the
 * returned array with SetupRowValue or SetupRowText. Reading and path errors become empty results,
 * so callers test the result instead of catching.
 */
#include "setup/setup_database.h"

#include "common/data_paths.h"
#include "common/db_access.h"
#include "common/settings_rows.h"
#include "platform/db/compact.h"
#include "platform/db/connection.h"
#include "platform/db/identifier.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace qor::setup {

std::string GetSetupDatabasePath() {
  const std::string path = ProgramFolder() + kSystemDatabaseName;
  // A check that throws counts like a database that is not whole: the path comes back empty.
  try {
    return db::IsWholeDatabase(path) ? path : std::string();
  } catch (...) {
    return {};
  }
}

vb::Variant ReadSetupTableRows(const std::string& path, std::string_view table) {
  if (path.empty()) return {};
  try {
    // The table name must be one of the database's own tables; it is quoted, never pasted raw.
    if (!TableExists(path, table)) return {};
    db::Connection cn(ConnectionString(path));
    db::Recordset rs = cn.Open("select  * from " + db::QuoteIdentifier(table) + " order by 序号 ASC ");
    if (rs.Eof()) return {};
    vb::Variant rows = rs.GetRows();
    rs.Close();
    return rows;
  } catch (...) {
    return {};
  }
}

bool SetSetupSettingsValue(int row, int columnListEntry, int fieldPosition, std::string_view text) {
  // Only column list entry 0 is served; another one is refused before the database is looked for.
  if (columnListEntry != 0) return false;
  return SetSettingsValuesAt(GetSetupDatabasePath(), {{row, fieldPosition, std::string(text)}});
}

vb::Variant SetupRowValue(const vb::Variant& rows, int row, int fieldPosition) {
  return SettingsRowValue(rows, row, fieldPosition);
}

std::string SetupRowText(const vb::Variant& rows, int row, int fieldPosition, std::string_view defaultText) {
  vb::Variant value = SetupRowValue(rows, row, fieldPosition);
  if (value.IsEmpty() || value.IsNull()) return std::string(defaultText);
  // A value that cannot be turned into text gives the default, like Null.
  try {
    return vb::CStr(value);
  } catch (...) {
    return std::string(defaultText);
  }
}

}  // namespace qor::setup

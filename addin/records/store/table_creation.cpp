/*
 * Drops and creates a table in one transaction, on a connection that uses the database password
 * when there is one, and reports a standard exception as false.
 */
#include "addin/records/store/table_creation.h"

#include "common/db_access.h"
#include "platform/db/error.h"

namespace qor {

std::string CatalogConnectionString(const std::string& databasePath) {
  const std::string password = GetDatabasePassword();
  return password.empty() ? ConnectionString(databasePath) : ConnectionString(databasePath, password);
}

bool CreateTableInTransaction(const std::string& databasePath, const std::string& table,
                              const std::vector<db::ColumnDef>& columns,
                              const std::vector<std::string>& primaryKey, bool replace) {
  try {
    db::Connection cn(CatalogConnectionString(databasePath));
    db::Catalog catalog(cn);
    db::Transaction transaction(cn);
    // CreateTable throwing skips Commit, so the drop before it is not committed either; the old
    // table's rows depend on this order.
    if (replace && catalog.HasTable(table)) catalog.DropTable(table);
    catalog.CreateTable(table, columns, primaryKey);
    transaction.Commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace qor

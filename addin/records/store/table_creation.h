// Creating a table of the system's databases so that a failure leaves the database as it was: the
// old table (when it is replaced) is dropped and the new one made in one transaction, which is
// committed only when the new table stands.
#pragma once

#include <string>
#include <vector>

#include "platform/db/catalog.h"

namespace qor {

// The connection string of a table-creating operation: the path with the database password when
// there is one.
std::string CatalogConnectionString(const std::string& databasePath);

// Creates the table; replace: a table of that name is dropped first, in the same transaction. True
// when the new table was committed; false (nothing changed) on any failure.
bool CreateTableInTransaction(const std::string& databasePath, const std::string& table,
                              const std::vector<db::ColumnDef>& columns,
                              const std::vector<std::string>& primaryKey, bool replace);

}  // namespace qor

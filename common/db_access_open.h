// Opening a database file through the held connections of db_access.h.
#pragma once

#include <string_view>

#include "platform/db/connection.h"

namespace qor {

// The connection to work through: the held one of the file while a HeldConnections is alive (so a
// run that checks, reads and writes one file opens it once), else own, opened here. Raises
// db::Error when the file does not open.
db::Connection& OpenDatabase(std::string_view path, std::string_view password, db::Connection& own);

}  // namespace qor

// The multi-column base-data tables: one table per key of group "多列基础数据" in the current system
// database, named by the key, one text column (255) per item named by its 别名, the first 主键 item
// being the primary key.
#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

namespace qor {

// Mode 1 builds the key's table again from its item rows (data: the rows of 项目明细规则, (row,
// column) from 1; column 3 主键, column 12 别名, last column 备注); the old table and the key's item
// rows go, in one transaction with the new table, so that a failure leaves them as they were.
// Mode 2 adds the rows of the key's data sheet (data: its rows, table columns in order) to the table
// named tableName; rows whose key value, or whole content without a key item, is stored already are
// left out. Mode 2 adds all rows in one transaction: a row the table refuses stores nothing and the
// user is told. True when the table was built (mode 1) or the rows were added (mode 2).
bool UpdateBaseDataTable(std::int16_t mode, vb::Variant& data, const std::string& tableName);

// Mode 1 inside the transaction of the caller, whose connection is on the current system database:
// the caller's rollback leaves the old table and item rows as they were. False when the table could
// not be built (the user was told where the build tells).
bool RebuildBaseDataTable(db::Connection& cn, const vb::Variant& data);

}  // namespace qor

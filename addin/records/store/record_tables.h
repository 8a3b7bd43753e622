// The record database Data.db and its record tables: one table per key of 项目明细规则, or one per
// group for keys entered by group, with one typed column per item.
#pragma once

#include <string>
#include <vector>

#include "platform/db/catalog.h"
#include "platform/vb/variant.h"

namespace qor {

// A record table's columns and primary key, built from a key's item rows.
struct RecordTableLayout {
  std::vector<db::ColumnDef> columns;
  std::vector<std::string> primaryKey;  // the first 主键 column, or none
};
// Column i comes from item row i: named by the item's data type and i (主键0, 文本1, 日期12). The
// first 主键 item is the primary key; later 主键 items become 文本 columns.
RecordTableLayout RecordTableLayoutOf(const vb::Variant& itemRows);

// Run when a key is chosen for saving: writes Data.db in local mode when it is missing, then creates
// the key's record table, or re-creates it after the user agreed when its column count no longer
// matches the item count. Re-creation replaces the old table only once the new one stands.
void GenerateRecordTable(const std::string& key);

}  // namespace qor

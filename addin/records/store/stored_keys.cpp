/*
 * Resolves the table and column names once, then answers each key lookup with a query on the
 * caller's connection, which must outlive the object.
 */
#include "addin/records/store/stored_keys.h"

#include "platform/db/catalog.h"
#include "platform/db/key_match.h"
#include "platform/db/recordset.h"

namespace qor {

StoredKeys::StoredKeys(db::Connection& cn, const std::string& table, const std::string& column, bool makeIndex)
    : cn_(&cn) {
  const db::Catalog catalog(cn);
  table_ = catalog.CheckedTable(table);
  column_ = catalog.CheckedColumn(table, column);
  // FindTable's result is dereferenced unchecked because CheckedTable above has already raised for
  // an unknown table.
  if (makeIndex) db::EnsureKeyIndex(cn, *catalog.FindTable(table), column);
}

bool StoredKeys::Holds(std::string_view key) const {
  const db::KeyMatch m = db::CaseBlindKeyMatch(column_, key);
  return !cn_->Open("SELECT 1 FROM " + table_ + " WHERE " + m.condition + " LIMIT 1", m.params).Eof();
}

}  // namespace qor

// The keys a record table holds, compared by the case rule of the record tables: as LCase folds them
// in every script, so that "émile" meets "Émile" and "иван" meets "ИВАН" as "abc" meets "ABC" (the
// key column's NOCASE folds A–Z alone, and its collation stays as it is under the table's index).
// Read once for a run that tests many keys, inside the run's transaction; a key the run stores is
// added, so that a key repeated further down is stored once.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/db/connection.h"

namespace qor {

class StoredKeys {
 public:
  // table and column as the catalog checked and quoted them.
  StoredKeys(db::Connection& cn, const std::string& table, const std::string& column);
  bool Holds(std::string_view key) const;
  void Add(std::string_view key);

 private:
  std::unordered_set<std::string> folded_;
};

}  // namespace qor

// The keys a record table holds, compared by the case rule of the record tables: as LCase folds them
// in every script, so that "émile" meets "Émile" and "иван" meets "ИВАН" as "abc" meets "ABC" (the
// key column's NOCASE folds A–Z alone, and its collation stays as it is under the table's index).
// Each key is looked up through the key column's index (db::CaseBlindKeyMatch), inside the run's
// transaction, so that a key the run stored is found when it comes again further down.
#pragma once

#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace qor {

class StoredKeys {
 public:
  // table and column as the catalog holds them (raises NoSuchTable or NoSuchColumn otherwise). A run
  // that writes the table makes sure of the column's index (db::EnsureKeyIndex, makeIndex); a run that
  // only reads leaves the file as it is.
  StoredKeys(db::Connection& cn, const std::string& table, const std::string& column, bool makeIndex);
  bool Holds(std::string_view key) const;

 private:
  db::Connection* cn_;
  std::string table_;   // checked and quoted
  std::string column_;  // checked and quoted
};

}  // namespace qor

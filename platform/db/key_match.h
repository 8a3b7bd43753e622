// A record key found in any letter case through an index (the letter-case rule of case_rule.h).
//
// LCASE folds every script, which none of SQLite's own collations or functions does; an index built
// on LCASE would make every other program that writes the file (the sqlite3 command line, an older
// copy of the add-in on another computer of a shared folder) fail with "no such function". So the
// index stays one SQLite knows: the key column under NOCASE, which folds A–Z (a record table's key is
// its primary key and its text columns are declared NOCASE, so that index is there already; another
// table gets one, EnsureKeyIndex). The match names every spelling of the key that LCASE takes to the
// same text beyond A–Z ("Émile": "émile", "Émile"; "kg": "kg", "Kg" and the Kelvin sign's "Kg"),
// which the index finds, and LCASE then checks each row found. A key of many such letters is found
// by the spellings of its beginning instead, each a range of the index, so that the list stays short.
#pragma once

#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace db {

struct KeyMatch {
  std::string condition;  // for a WHERE clause, in parentheses
  Params params;          // its parameters, in order
};

// The rows whose column (as QuoteIdentifier quotes it) holds key in any letter case, as
// LCASE(column) = LCASE(key) finds them.
KeyMatch CaseBlindKeyMatch(std::string_view quotedColumn, std::string_view key);

// Makes sure the table (of the connection's main file) has an index that serves CaseBlindKeyMatch on
// the column: one whose first column is it under NOCASE. A database made before such an index was
// made gets one at its first use; one that cannot be written (read-only, locked past the wait) keeps
// its tables as they are, and the match then reads the table through, slower but alike.
void EnsureKeyIndex(Connection& cn, std::string_view table, std::string_view column);

}  // namespace db

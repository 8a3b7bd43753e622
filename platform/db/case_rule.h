// The letter-case rule of the record tables in SQL: LCASE(text) is the text in lower case as LCase
// gives it, every letter that has a case in every script ("Émile" → "émile", "ΣΟΦΙΑ" → "σοφια"),
// where the columns' own NOCASE folds A–Z alone. A comparison of LCASE(column) with LCASE(?) finds
// a key whatever its letter case, without touching the collation of the columns and their indexes.
#pragma once

#include <sqlite3.h>

namespace db {

// Registers LCASE on a connection; every connection of the database layer has it. A value that is no
// text (a number, NULL, bytes) comes back as it is.
void InstallCaseRule(sqlite3* db);

}  // namespace db

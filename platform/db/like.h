// LIKE as the record tables compare it: "%" any run of characters, "_" one character, an ESCAPE
// character where the statement names one; letters compare without regard to case in every script
// (through the case conversion of LCase), not in ASCII alone as SQLite's own LIKE does. A number
// meets a pattern in either form a person sees it in: as the value lists write it ("1E-05") and in
// plain digits as a sheet shows it ("0.00005"); never in SQLite's own text of it ("1.0e-05").
#pragma once

#include <sqlite3.h>

#include <string_view>

namespace db {

// Registers LIKE on a connection; every connection of the database layer has it.
void InstallLike(sqlite3* db);

// Whether text matches pattern (escape: 0 for none).
bool LikeMatches(std::string_view pattern, std::string_view text, char32_t escape);

}  // namespace db

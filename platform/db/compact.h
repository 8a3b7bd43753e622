// Whole database files: creating an empty one, the integrity test, compaction (into a new file, as
// the JRO CompactDatabase of Jet, or in place), and copies taken and put back through the database
// itself, so that other programs using the file meanwhile neither tear the copy nor lose a write.
#pragma once

#include <filesystem>

#include "platform/db/connection.h"

namespace db {

// Creates a new, empty database file; raises when the file exists or cannot be made.
void CreateDatabase(const std::filesystem::path& file);

// True when the file exists, opens as a database and passes PRAGMA quick_check.
bool IsWholeDatabase(const std::filesystem::path& file);
// True when the database of an open connection passes PRAGMA quick_check, every page read from the
// file as it is now (a connection that read it before may have held on to pages).
bool IsWholeDatabase(Connection& cn);

// Compacts source into the new file target (which must not exist) and verifies the copy with
// quick_check. On any failure the half-written target is removed and db::Error is raised; the
// source is never changed.
void CompactDatabase(const std::filesystem::path& source, const std::filesystem::path& target);

// Compacts the database in place, in one transaction of the file: other programs wait for it as for
// any write and then see the compacted file; a failure or an interruption leaves the file as it was.
// Raises db::Error.
void CompactInPlace(const std::filesystem::path& file);

// Copies the database source into the new file target (which must not exist) as one consistent
// state: a transaction another program commits meanwhile is wholly in the copy or not at all. The
// copy is verified with quick_check; on any failure the half-written target is removed and
// db::Error is raised. source is never changed.
void CopyDatabase(const std::filesystem::path& source, const std::filesystem::path& target);

// Replaces the content of the database live by that of the whole database source, in one write
// transaction of live: programs using live wait for it and then see the whole new content; a
// failure or an interruption leaves live as it was. Raises db::Error (CannotOpen when source is not
// a whole database or live does not open as one).
void ReplaceDatabaseContent(const std::filesystem::path& live, const std::filesystem::path& source);

}  // namespace db

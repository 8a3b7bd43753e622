// Whole database files: creating an empty one, the integrity test, and compaction into a new file
// (the JRO CompactDatabase of Jet).
#pragma once

#include <filesystem>

namespace db {

// Creates a new, empty database file; raises when the file exists or cannot be made.
void CreateDatabase(const std::filesystem::path& file);

// True when the file exists, opens as a database and passes PRAGMA quick_check.
bool IsWholeDatabase(const std::filesystem::path& file);

// Compacts source into the new file target (which must not exist) and verifies the copy with
// quick_check. On any failure the half-written target is removed and db::Error is raised; the
// source is never changed.
void CompactDatabase(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace db

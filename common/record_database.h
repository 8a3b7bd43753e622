// The record database Data.db: no program folder ships one; the add-in writes it from its template
// (an empty database) the first time a record table is needed, and tests that need one make it so.
#pragma once

#include <string>

namespace qor {

// Writes an empty record database at the path (written aside, checked, then moved into place).
// False when it could not be written, or when a file is there already (it is left as it is).
bool WriteRecordDatabaseTemplate(const std::string& path);

}  // namespace qor

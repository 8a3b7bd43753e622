// The record database for tests that need one: a fresh program folder holds none, so a test writes
// Data.db as the add-in writes it when it is first needed. Test programs that use it link qor_common.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "common/record_database.h"
#include "tests/support/temp_machine.h"

namespace qortest {

// Writes a record database at the path (a data folder's Data.db); the path.
inline std::filesystem::path MakeRecordDatabase(const std::filesystem::path& path) {
  if (!qor::WriteRecordDatabaseTemplate(path.string())) throw std::runtime_error("cannot write " + path.string());
  return path;
}

// Writes Data.db into the machine's program folder; its path.
inline std::filesystem::path MakeRecordDatabase(const TempMachine& machine) {
  return MakeRecordDatabase(machine.Program() / "Data.db");
}

}  // namespace qortest

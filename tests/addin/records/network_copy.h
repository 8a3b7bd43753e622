// Network mode over a data folder that holds copies of the program folder's system database,
// record database and settings file, made at the moment of the switch: a test then reads which copy
// a command changed, the program folder's or the data folder's.
#pragma once

#include <filesystem>
#include <string>

#include "common/data_paths.h"
#include "common/runtime_state.h"
#include "tests/support/temp_machine.h"

namespace qortest {

// Copies the data files into <root>/network and switches network mode on with the given rights.
// Returns the data folder's system database.
inline std::string SwitchToNetworkCopy(const TempMachine& machine, const std::string& rights) {
  namespace fs = std::filesystem;
  const fs::path network = machine.Root() / "network";
  fs::create_directories(network);
  for (const char* file : {"QORBase.db", "Data.db", "TimeData.db"})
    if (fs::exists(machine.Program() / file))
      fs::copy_file(machine.Program() / file, network / file, fs::copy_options::overwrite_existing);
  qor::RuntimeFields& state = qor::RuntimeState();
  state.ClearPathCaches();
  state.NetworkModeOn = true;
  state.NetworkRights = rights;
  state.DataFolderPath = network.string() + "/";
  return (network / "QORBase.db").string();
}

}  // namespace qortest

// The run-time state that the shared services read and write: network mode, the network rights and
// the cached data-file paths. It is one process-wide record that starts empty (local mode, nothing
// cached) when the code is loaded; nothing of it is stored.
//
// The add-in's AddinState owns these fields: it keeps them here (RuntimeFields()) so that the path
// getters, the rights checks and the settings-row writer of the shared services, which the set-up
// program links as well, need nothing of the add-in.
#pragma once

#include <string>

namespace qor {

struct RuntimeFields {
  // Network (shared data) mode: the data paths follow the network data folder while it is on.
  bool NetworkModeOn = false;
  // Six "0"/"1" characters: what this computer may do in network mode.
  std::string NetworkRights;
  bool BatchPrintOn = false;  // a batch print is running; dragging the notice window stops it
  // The cached data-file paths; an empty text means nothing is cached.
  std::string LocalSystemDatabasePath;
  std::string SystemDatabasePath;
  std::string RecordDatabasePath;
  std::string DataFolderPath;
  // The version stamp of the settings rows, as whole-number text, from the last reading since the
  // work-area window was loaded; empty at first.
  std::string VersionStampCache;

  // The network-mode toggle clears the four caches before and after it switches the mode.
  void ClearPathCaches();
};

// The process-wide record.
RuntimeFields& RuntimeState();

// Clears NetworkModeOn for the life of the guard and restores its former value afterwards: the
// writers of personal settings use it so that their writes go to the program-folder copy.
class LocalModeScope {
 public:
  LocalModeScope();
  ~LocalModeScope();
  LocalModeScope(const LocalModeScope&) = delete;
  LocalModeScope& operator=(const LocalModeScope&) = delete;

 private:
  bool saved_;
};

}  // namespace qor

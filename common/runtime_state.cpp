/*
 * Keeps the shared record in a function-local static, built on the first RuntimeState() call.
 */
#include "common/runtime_state.h"

namespace qor {

void RuntimeFields::ClearPathCaches() {
  LocalSystemDatabasePath.clear();
  SystemDatabasePath.clear();
  RecordDatabasePath.clear();
  DataFolderPath.clear();
}

RuntimeFields& RuntimeState() {
  static RuntimeFields state;
  return state;
}

LocalModeScope::LocalModeScope() : saved_(RuntimeState().NetworkModeOn) { RuntimeState().NetworkModeOn = false; }
// With nested guards, the inner one restores false and the outermost the original mode.
LocalModeScope::~LocalModeScope() { RuntimeState().NetworkModeOn = saved_; }

}  // namespace qor

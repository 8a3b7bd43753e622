/*
 * Counts the live holders under a mutex and changes the process's dumpable flag at the first and
 * the last of them.
 */
#include "platform/system/core_dumps.h"

#include <sys/prctl.h>

#include <mutex>

namespace sys {
namespace {

std::mutex guard;
int holders = 0;
int dumpableBefore = 1;

}  // namespace

NoCoreDumps::NoCoreDumps() {
  const std::lock_guard<std::mutex> lock(guard);
  if (holders++ > 0) return;
  dumpableBefore = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

NoCoreDumps::~NoCoreDumps() {
  const std::lock_guard<std::mutex> lock(guard);
  if (--holders > 0) return;
  // If the flag was 0 before, or could not be read (-1), it stays 0.
  if (dumpableBefore > 0) ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
}

bool CoreDumpsAllowed() { return ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) > 0; }

}  // namespace sys

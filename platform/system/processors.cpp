#include "platform/system/processors.h"

#include <sched.h>

namespace sys {

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return cpus > 1 ? static_cast<unsigned>(cpus) : 1u;
}

}  // namespace sys

// The processors this process may run on: what work spread over threads can count on.
#pragma once

namespace sys {

// The processors the process's affinity lets it run on (at least 1), as `taskset` or a container
// limits them, not the machine's whole count.
unsigned UsableProcessors();

}  // namespace sys

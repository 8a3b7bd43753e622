// How much memory this process may still take, as a program that allocates a large block asks first.
#pragma once

#include <cstdint>

namespace sys {

// The memory the machine can give without swapping (MemAvailable), no more than what the process's
// own limits (RLIMIT_AS, RLIMIT_DATA) leave it beside what it holds; UINT64_MAX when nothing says.
std::uint64_t AvailableMemory();

}  // namespace sys

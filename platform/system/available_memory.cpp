#include "platform/system/available_memory.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace sys {
namespace {

// A "Name:   N kB" line of a /proc file in bytes; nothing when the file has none.
std::uint64_t KilobyteLine(const char* file, const std::string& name) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name, 0) == 0) return std::stoull(line.substr(name.size())) * 1024;
  return UINT64_MAX;
}

// What a limit of the process leaves beside what it holds already (used, in bytes).
std::uint64_t LeftUnder(int resource, std::uint64_t used) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

std::uint64_t AvailableMemory() {
  std::uint64_t available = KilobyteLine("/proc/meminfo", "MemAvailable:");
  available = std::min(available, LeftUnder(RLIMIT_AS, KilobyteLine("/proc/self/status", "VmSize:")));
  available = std::min(available, LeftUnder(RLIMIT_DATA, KilobyteLine("/proc/self/status", "VmData:")));
  return available;
}

}  // namespace sys

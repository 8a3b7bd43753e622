// The memory a benchmark reports beside its time: the process's peak resident memory since the last
// reset, and the peak of the child processes a peer ran in.
#pragma once

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace bench {

// Starts a new peak of resident memory (the kernel's high-water mark of this process).
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peak resident memory since the last ResetPeak, in MB.
inline double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The largest peak resident memory of any child process that ended so far, in MB.
inline double ChildPeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace bench

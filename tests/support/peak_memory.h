// How far the process's memory rose at its peak while a step ran: the peak resident size (VmHWM)
// is reset when one is made, and read against the resident size of then.
#pragma once

#include <fstream>
#include <string>

namespace qortest {

class PeakMemory {
 public:
  PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = Field("VmRSS:");
  }
  // The rise of the peak since, in KiB.
  long RiseKiB() const { return Field("VmHWM:") - start_; }

 private:
  static long Field(const std::string& name) {
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word)
      if (word == name) {
        long kib = 0;
        in >> kib;
        return kib;
      }
    return 0;
  }
  long start_ = 0;
};

}  // namespace qortest

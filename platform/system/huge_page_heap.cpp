#include "platform/system/huge_page_heap.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace sys {

namespace {

constexpr const char* kTunable = "glibc.malloc.hugetlb=1";
// Set for the program started again.
constexpr const char* kRestarted = "QOR_HUGE_PAGE_HEAP";

// An address sanitizer brings an allocator of its own, which the tunable does not reach.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_OWN_ALLOCATOR 1
#endif
#endif
#ifdef QOR_OWN_ALLOCATOR
constexpr bool kLibraryHeap = false;
#else
constexpr bool kLibraryHeap = true;
#endif

// True when the kernel gives a process huge pages only on the memory it marks for them.
bool HugePagesOnlyWhereAsked() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string line;
  return std::getline(mode, line) && line.find("[madvise]") != std::string::npos;
}

}  // namespace

void UseHugePageHeap(char** argv) {
  // The start made here: once is enough, whatever the C library left of the tunable in sight. The
  // programs this one starts decide for themselves.
  if (std::getenv(kRestarted)) {
    unsetenv(kRestarted);
    return;
  }
  if (!kLibraryHeap || getauxval(AT_SECURE)) return;
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  const std::string before = tunables ? tunables : "";
  if (before.find("glibc.malloc.hugetlb=") != std::string::npos || !HugePagesOnlyWhereAsked()) return;
  const std::string after = before.empty() ? kTunable : before + ":" + kTunable;
  if (setenv("GLIBC_TUNABLES", after.c_str(), 1) != 0 || setenv(kRestarted, "1", 1) != 0) return;
  execv("/proc/self/exe", argv);
  // Not started again: carry on with the heap as it is, and leave the environment as it was.
  unsetenv(kRestarted);
  if (tunables)
    setenv("GLIBC_TUNABLES", before.c_str(), 1);
  else
    unsetenv("GLIBC_TUNABLES");
}

}  // namespace sys

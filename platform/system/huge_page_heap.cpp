#include "platform/system/huge_page_heap.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace sys {

namespace {

constexpr const char* kTunable = "glibc.malloc.hugetlb=1";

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
  if (!kLibraryHeap) return;
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  const std::string before = tunables ? tunables : "";
  if (before.find("glibc.malloc.hugetlb=") != std::string::npos || !HugePagesOnlyWhereAsked()) return;
  const std::string after = before.empty() ? kTunable : before + ":" + kTunable;
  if (setenv("GLIBC_TUNABLES", after.c_str(), 1) != 0) return;
  execv("/proc/self/exe", argv);
  // Not started again: carry on with the heap as it is, and leave the environment as it was.
  if (tunables)
    setenv("GLIBC_TUNABLES", before.c_str(), 1);
  else
    unsetenv("GLIBC_TUNABLES");
}

}  // namespace sys

// Keeping secrets out of core dumps.
#pragma once

namespace sys {

// While one lives, the process holds a secret (an open password, the workbook it opened): a crash
// writes no core dump of it, and no process of the same user may read its memory. When the last
// one ends the process is as it was before the first.
class NoCoreDumps {
 public:
  NoCoreDumps();
  ~NoCoreDumps();
  NoCoreDumps(const NoCoreDumps&) = delete;
  NoCoreDumps& operator=(const NoCoreDumps&) = delete;
};

// Whether a crash of the process now would write a core dump of it.
bool CoreDumpsAllowed();

}  // namespace sys

// The heap of a program that holds large workbooks in memory, backed by transparent huge pages.
#pragma once

namespace sys {

// Reading a large workbook makes millions of small allocations, and on a kernel that gives huge
// pages only where asked (transparent_hugepage "madvise") the first touch of each fresh 4 KB heap
// page costs a fault: a fifth of an open. The C library asks for huge pages on the memory it adds
// to the heap when its tunable glibc.malloc.hugetlb=1 is set, and it reads tunables only at the
// start of a process, from the environment. So, called first thing in main, this starts the program
// again in place (same process, arguments and open files) with the tunable added to whatever
// GLIBC_TUNABLES already holds. It returns, doing nothing, when the tunable is already set, the
// kernel gives huge pages always or never, or the program cannot be started again.
void UseHugePageHeap(char** argv);

}  // namespace sys

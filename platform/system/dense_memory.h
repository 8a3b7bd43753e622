// Memory of its own for a large structure filled front to back, asked for huge pages.
#pragma once

#include <cstddef>

namespace sys {

// The size of a huge page, and of every block handed out here.
inline constexpr std::size_t kDenseBlock = std::size_t{2} << 20;

// A block of kDenseBlock bytes, aligned to its size and asked for a huge page (where the kernel
// gives them only when asked, a dense block is then faulted in at once rather than 4 KB at a time);
// nullptr when none can be had.
void* AllocateDenseBlock();
void FreeDenseBlock(void* block);

}  // namespace sys

#include "platform/system/dense_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace sys {

void* AllocateDenseBlock() {
  // Mapped with a block's room to spare, so that an aligned block lies inside; the rest goes back.
  const std::size_t mapped = 2 * kDenseBlock;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (start + kDenseBlock - 1) & ~(std::uintptr_t{kDenseBlock} - 1);
  if (aligned > start) munmap(p, aligned - start);
  if (const std::uintptr_t tail = start + mapped - (aligned + kDenseBlock))
    munmap(reinterpret_cast<void*>(aligned + kDenseBlock), tail);
  void* block = reinterpret_cast<void*>(aligned);
  // Only a wish: a kernel without transparent huge pages keeps the block on small pages.
  madvise(block, kDenseBlock, MADV_HUGEPAGE);
  return block;
}

void FreeDenseBlock(void* block) {
  if (block) munmap(block, kDenseBlock);
}

}  // namespace sys

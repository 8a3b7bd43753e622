// The texts of a sheet's cells, each in a numbered slot: packed end to end in blocks, a text taking
// a slot of 8 bytes, a length of 4 and its own bytes. Blocks grow with the texts held, up to
// blocks of huge-page size once a sheet holds that much text; texts set again or let go leave their
// bytes behind until they are as many as the living ones, when the pool packs itself anew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace xl {

class TextPool {
 public:
  TextPool() = default;
  // A copy holds the living texts packed, in the same slots.
  TextPool(const TextPool& o);
  TextPool(TextPool&& o) noexcept;
  TextPool& operator=(TextPool o) noexcept;
  ~TextPool();

  // A slot holding text: one let go before, or a new one.
  std::uint32_t Add(std::string_view text);
  // Gives a slot other text.
  void Set(std::uint32_t slot, std::string_view text);
  // Lets a slot go (it reads as empty until it is given out again).
  void Release(std::uint32_t slot);
  // The text of a slot; it stays valid until the pool next changes.
  std::string_view At(std::uint32_t slot) const;
  void Clear();
  // The bytes of the blocks and slots, for the tests of how the pool packs.
  std::size_t HeldBytes() const;

 private:
  struct Block {
    char* data;
    std::size_t size;
    bool dense;  // a huge-page block
  };
  // Room for a text of size bytes with its length, at the end of the last block or in a new one.
  char* Place(std::string_view text);
  void NewBlock(std::size_t need);
  void FreeBlocks();
  // Packs the living texts into fresh blocks once the dead bytes outweigh them.
  void PackIfWasteful();
  void Swap(TextPool& o) noexcept;

  std::vector<Block> blocks_;
  std::size_t used_ = 0;  // of the last block
  std::size_t allocated_ = 0, live_ = 0, dead_ = 0;
  // Each at its text's length, nullptr for a slot let go; a deque grows by blocks, keeping no room
  // to double.
  std::deque<const char*> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace xl

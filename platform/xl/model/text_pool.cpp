#include "platform/xl/model/text_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/system/dense_memory.h"

namespace xl {

namespace {

constexpr std::size_t kLength = sizeof(std::uint32_t);
// The first block of a pool; each next one as large as all before it, up to a huge page.
constexpr std::size_t kFirstBlock = 4096;
// Dead bytes below this are never worth a packing.
constexpr std::size_t kPackAtLeast = 64 * 1024;

std::uint32_t LengthAt(const char* at) {
  std::uint32_t n;
  std::memcpy(&n, at, kLength);
  return n;
}

}  // namespace

TextPool::TextPool(const TextPool& o) : slots_(o.slots_.size(), nullptr), free_(o.free_) {
  for (std::size_t i = 0; i < o.slots_.size(); ++i)
    if (o.slots_[i]) slots_[i] = Place(o.At(static_cast<std::uint32_t>(i)));
}

TextPool::TextPool(TextPool&& o) noexcept { Swap(o); }

TextPool& TextPool::operator=(TextPool o) noexcept {
  Swap(o);
  return *this;
}

TextPool::~TextPool() { FreeBlocks(); }

void TextPool::Swap(TextPool& o) noexcept {
  std::swap(blocks_, o.blocks_);
  std::swap(used_, o.used_);
  std::swap(allocated_, o.allocated_);
  std::swap(live_, o.live_);
  std::swap(dead_, o.dead_);
  std::swap(slots_, o.slots_);
  std::swap(free_, o.free_);
}

void TextPool::FreeBlocks() {
  for (const Block& b : blocks_) {
    if (b.dense) sys::FreeDenseBlock(b.data);
    else std::free(b.data);
  }
  blocks_.clear();
  used_ = allocated_ = 0;
}

void TextPool::NewBlock(std::size_t need) {
  std::size_t size = std::clamp(allocated_, kFirstBlock, sys::kDenseBlock);
  Block b{nullptr, 0, false};
  if (need <= size && size == sys::kDenseBlock) {
    b = {static_cast<char*>(sys::AllocateDenseBlock()), size, true};
  }
  if (!b.data) {
    // A text longer than a block gets one of its own.
    size = std::max(size, need);
    b = {static_cast<char*>(std::malloc(size)), size, false};
    if (!b.data) throw std::bad_alloc();
  }
  blocks_.push_back(b);
  used_ = 0;
  allocated_ += size;
}

char* TextPool::Place(std::string_view text) {
  const std::size_t need = kLength + text.size();
  if (blocks_.empty() || blocks_.back().size - used_ < need) NewBlock(need);
  char* at = blocks_.back().data + used_;
  const auto n = static_cast<std::uint32_t>(text.size());
  std::memcpy(at, &n, kLength);
  if (!text.empty()) std::memcpy(at + kLength, text.data(), text.size());
  used_ += need;
  live_ += need;
  return at;
}

std::uint32_t TextPool::Add(std::string_view text) {
  if (!free_.empty()) {
    const std::uint32_t slot = free_.back();
    free_.pop_back();
    slots_[slot] = Place(text);
    return slot;
  }
  slots_.push_back(Place(text));
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

void TextPool::Set(std::uint32_t slot, std::string_view text) {
  const char* old = slots_[slot];
  // The old text stays readable while the new one is placed: text may be a view of it.
  slots_[slot] = Place(text);
  if (old) {
    const std::size_t gone = kLength + LengthAt(old);
    live_ -= gone;
    dead_ += gone;
  }
  PackIfWasteful();
}

void TextPool::Release(std::uint32_t slot) {
  if (const char* old = slots_[slot]) {
    const std::size_t gone = kLength + LengthAt(old);
    live_ -= gone;
    dead_ += gone;
    slots_[slot] = nullptr;
    free_.push_back(slot);
  }
  PackIfWasteful();
}

std::string_view TextPool::At(std::uint32_t slot) const {
  const char* at = slots_[slot];
  return at ? std::string_view(at + kLength, LengthAt(at)) : std::string_view();
}

void TextPool::PackIfWasteful() {
  if (dead_ < kPackAtLeast || dead_ < live_) return;
  TextPool packed(*this);
  Swap(packed);
}

void TextPool::Clear() {
  FreeBlocks();
  slots_.clear();
  free_.clear();
  live_ = dead_ = 0;
}

std::size_t TextPool::HeldBytes() const {
  return allocated_ + slots_.size() * sizeof(const char*) + free_.capacity() * sizeof(std::uint32_t);
}

}  // namespace xl

#include "platform/xl/files/package/xlsx_deflate_join.h"

#include <endian.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace xl::xlsx {
namespace {

// Where the last block of a stream begins is found by walking its blocks: each block's symbols
// are decoded only as far as their lengths, nothing is inflated.

constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
constexpr unsigned kMaxCodeLength = 15;

// The bits of a stream, least significant first, as deflate packs them.
class BitReader {
 public:
  BitReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

  // At least the next 32 bits; zeros past the end.
  std::uint32_t Peek() const {
    const std::size_t at = static_cast<std::size_t>(pos_ >> 3);
    std::uint64_t word = 0;
    if (at + 8 <= size_) [[likely]] {
      std::memcpy(&word, data_ + at, 8);
      word = le64toh(word);
    } else {
      for (std::size_t i = 0; at + i < size_ && i < 8; ++i) word |= std::uint64_t{data_[at + i]} << (8 * i);
    }
    return static_cast<std::uint32_t>(word >> (pos_ & 7));
  }
  // The next n bits (n at most 16) as a number.
  std::uint32_t Take(unsigned n) {
    const std::uint32_t value = Peek() & ((1u << n) - 1);
    pos_ += n;
    return value;
  }
  void Skip(std::uint64_t n) { pos_ += n; }
  void AlignToByte() { pos_ = (pos_ + 7) & ~std::uint64_t{7}; }
  std::uint64_t Position() const { return pos_; }
  bool PastEnd() const { return pos_ > std::uint64_t{size_} * 8; }
  // Whether the next 16 bytes are all within the stream.
  bool HasBytes() const { return (pos_ >> 3) + 16 <= size_; }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::uint64_t pos_ = 0;
};

// What a prefix code's symbols stand for in a block.
enum class Alphabet { kCodeLengths, kLiterals, kDistances };

// A prefix code decoded through one table indexed by as many bits as its longest code. An entry
// holds the symbol, the bits it takes with the extra bits that follow it, and whether it begins a
// match or ends the block; an entry that takes no bits stands for bits that begin no symbol.
class PrefixCode {
 public:
  static constexpr std::uint16_t kBits = 31, kMatch = 32, kEnd = 64;

  // false when the lengths give more codes than fit.
  bool Build(const std::uint8_t* lengths, unsigned count, Alphabet alphabet) {
    unsigned perLength[kMaxCodeLength + 1] = {};
    unsigned longest = 0;
    for (unsigned s = 0; s < count; ++s) {
      ++perLength[lengths[s]];
      longest = std::max<unsigned>(longest, lengths[s]);
    }
    int left = 1;
    for (unsigned len = 1; len <= kMaxCodeLength; ++len) {
      left = (left << 1) - static_cast<int>(perLength[len]);
      if (left < 0) return false;
    }
    unsigned next[kMaxCodeLength + 1] = {};
    for (unsigned len = 1, code = 0; len <= kMaxCodeLength; ++len) {
      code = (code + (len > 1 ? perLength[len - 1] : 0)) << 1;
      next[len] = code;
    }
    mask_ = (1u << longest) - 1;
    table_.assign(std::size_t{1} << longest, 0);
    for (unsigned s = 0; s < count; ++s) {
      const unsigned len = lengths[s];
      if (len == 0) continue;
      unsigned code = next[len]++, reversed = 0;
      for (unsigned i = 0; i < len; ++i, code >>= 1) reversed = reversed << 1 | (code & 1);
      const std::uint16_t entry = Entry(s, len, alphabet);
      for (std::size_t i = reversed; i < table_.size(); i += std::size_t{1} << len) table_[i] = entry;
    }
    return true;
  }

  std::uint16_t Lookup(std::uint32_t bits) const { return table_[bits & mask_]; }

 private:
  static std::uint16_t Entry(unsigned symbol, unsigned len, Alphabet alphabet) {
    unsigned flags = 0;
    if (alphabet == Alphabet::kLiterals && symbol >= 256) {
      if (symbol > 285) return 0;
      flags = symbol == 256 ? kEnd : kMatch | kLengthExtra[symbol - 257];
    } else if (alphabet == Alphabet::kDistances) {
      if (symbol > 29) return 0;
      flags = kDistanceExtra[symbol];
    }
    // The extra bits sit in the low bits, the flags above them: their sum is the entry.
    return static_cast<std::uint16_t>(symbol << 7 | (flags + len));
  }

  std::vector<std::uint16_t> table_;
  std::uint32_t mask_ = 0;
};

// The next symbol of a plain code; -1 for bits that begin none.
int DecodeSymbol(BitReader& bits, const PrefixCode& code) {
  const std::uint16_t entry = code.Lookup(bits.Peek());
  if ((entry & PrefixCode::kBits) == 0) return -1;
  bits.Skip(entry & PrefixCode::kBits);
  return entry >> 7;
}

bool FixedCodes(PrefixCode& literals, PrefixCode& distances) {
  std::uint8_t lengths[288];
  std::fill(lengths, lengths + 144, 8);
  std::fill(lengths + 144, lengths + 256, 9);
  std::fill(lengths + 256, lengths + 280, 7);
  std::fill(lengths + 280, lengths + 288, 8);
  std::uint8_t distance[30];
  std::fill(distance, distance + 30, 5);
  return literals.Build(lengths, 288, Alphabet::kLiterals) && distances.Build(distance, 30, Alphabet::kDistances);
}

bool DynamicCodes(BitReader& bits, PrefixCode& literals, PrefixCode& distances) {
  const unsigned literalCount = bits.Take(5) + 257, distanceCount = bits.Take(5) + 1, lengthCount = bits.Take(4) + 4;
  if (literalCount > 286 || distanceCount > 30) return false;
  std::uint8_t codeLengths[19] = {};
  for (unsigned i = 0; i < lengthCount; ++i) codeLengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(bits.Take(3));
  PrefixCode lengthCode;
  if (!lengthCode.Build(codeLengths, 19, Alphabet::kCodeLengths)) return false;
  std::uint8_t lengths[286 + 30] = {};
  const unsigned total = literalCount + distanceCount;
  for (unsigned i = 0; i < total;) {
    const int symbol = DecodeSymbol(bits, lengthCode);
    if (symbol < 0 || bits.PastEnd()) return false;
    if (symbol < 16) {
      lengths[i++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    std::uint8_t value = 0;
    unsigned repeat;
    if (symbol == 16) {
      if (i == 0) return false;
      value = lengths[i - 1];
      repeat = 3 + bits.Take(2);
    } else {
      repeat = symbol == 17 ? 3 + bits.Take(3) : 11 + bits.Take(7);
    }
    if (i + repeat > total) return false;
    std::fill(lengths + i, lengths + i + repeat, value);
    i += repeat;
  }
  return lengths[256] != 0 && literals.Build(lengths, literalCount, Alphabet::kLiterals) &&
         distances.Build(lengths + literalCount, distanceCount, Alphabet::kDistances);
}

// Walks the symbols of a block up to and past its end code.
bool SkipSymbols(BitReader& bits, const PrefixCode& literals, const PrefixCode& distances) {
  for (;;) {
    // A symbol with what follows takes at most 48 bits: far from the end, no check is needed.
    if (!bits.HasBytes() && bits.PastEnd()) return false;
    const std::uint16_t entry = literals.Lookup(bits.Peek());
    if ((entry & PrefixCode::kBits) == 0) return false;
    bits.Skip(entry & PrefixCode::kBits);
    if ((entry & (PrefixCode::kMatch | PrefixCode::kEnd)) == 0) continue;
    if (entry & PrefixCode::kEnd) return true;
    const std::uint16_t distance = distances.Lookup(bits.Peek());
    if ((distance & PrefixCode::kBits) == 0) return false;
    bits.Skip(distance & PrefixCode::kBits);
  }
}

}  // namespace

std::size_t LeaveDeflateStreamOpen(unsigned char* data, std::size_t size, std::size_t room) {
  BitReader bits(data, size);
  PrefixCode literals, distances;
  std::uint64_t lastBlock = 0;
  for (bool last = false; !last;) {
    lastBlock = bits.Position();
    last = bits.Take(1) != 0;
    switch (bits.Take(2)) {
      case 0: {
        bits.AlignToByte();
        const std::uint32_t length = bits.Take(16);
        if (length != (~bits.Take(16) & 0xFFFF)) return 0;
        bits.Skip(std::uint64_t{length} * 8);
        break;
      }
      case 1:
        if (!FixedCodes(literals, distances) || !SkipSymbols(bits, literals, distances)) return 0;
        break;
      case 2:
        if (!DynamicCodes(bits, literals, distances) || !SkipSymbols(bits, literals, distances)) return 0;
        break;
      default: return 0;
    }
    if (bits.PastEnd()) return 0;
  }
  const std::uint64_t end = bits.Position();
  // Three bits of an empty stored block's header, then to the byte boundary, then its lengths.
  const std::size_t headerEnd = static_cast<std::size_t>((end + 3 + 7) / 8);
  if (headerEnd + 4 > room) return 0;
  data[lastBlock >> 3] &= static_cast<unsigned char>(~(1u << (lastBlock & 7)));
  const std::size_t endByte = static_cast<std::size_t>(end >> 3);
  if (end & 7) data[endByte] &= static_cast<unsigned char>((1u << (end & 7)) - 1);
  for (std::size_t i = endByte + ((end & 7) ? 1 : 0); i < headerEnd; ++i) data[i] = 0;
  const unsigned char lengths[4] = {0x00, 0x00, 0xFF, 0xFF};
  std::memcpy(data + headerEnd, lengths, 4);
  return headerEnd + 4;
}

}  // namespace xl::xlsx

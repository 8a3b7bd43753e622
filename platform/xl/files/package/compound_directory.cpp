#include "platform/xl/files/package/compound_directory.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace xl {
namespace {

constexpr std::string_view kMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::size_t kHeaderSize = 512, kEntrySize = 128, kHeaderFatSlots = 109;
constexpr std::uint32_t kMaxSector = 0xFFFFFFFA, kEndOfChain = 0xFFFFFFFE, kNoEntry = 0xFFFFFFFF;
constexpr unsigned char kStorage = 1, kStream = 2, kRoot = 5;

std::uint32_t Le32(std::string_view b, std::size_t at) {
  if (at + 4 > b.size()) return kNoEntry;  // past a short last sector: nothing
  std::uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return n;
}

std::uint16_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

class Reader {
 public:
  explicit Reader(std::string_view file) : file_(file) {}

  bool Read(CompoundDirectory& directory) {
    return ReadHeader() && ReadFatSectors() && ReadFat() && ReadDirectoryChain() && WalkTree(directory);
  }

 private:
  // Sector n of the file (the header takes the place of sector -1); a short last sector as far as it goes.
  std::string_view Sector(std::uint32_t n) const {
    const std::size_t at = (static_cast<std::size_t>(n) + 1) * sectorSize_;
    return at >= file_.size() ? std::string_view() : file_.substr(at, sectorSize_);
  }

  bool ReadHeader() {
    if (file_.size() < kHeaderSize || file_.substr(0, kMagic.size()) != kMagic) return false;
    version_ = Le16(file_, 26);
    const std::uint16_t shift = Le16(file_, 30);
    if (Le16(file_, 28) != 0xFFFE || !((version_ == 3 && shift == 9) || (version_ == 4 && shift == 12))) return false;
    sectorSize_ = std::size_t{1} << shift;
    // Every sector the file holds, the last one perhaps short.
    const std::size_t sectors = (file_.size() + sectorSize_ - 1) / sectorSize_ - 1;
    sectorCount_ = sectors < kMaxSector ? static_cast<std::uint32_t>(sectors) : kMaxSector;
    fatSectorCount_ = Le32(file_, 44);
    firstDirectorySector_ = Le32(file_, 48);
    firstDifatSector_ = Le32(file_, 68);
    difatSectorCount_ = Le32(file_, 72);
    return fatSectorCount_ > 0 && fatSectorCount_ <= sectorCount_ && difatSectorCount_ <= sectorCount_;
  }

  // The sectors of the allocation table: the first 109 named in the header, the rest in the chain of
  // extension sectors, each naming as many as it holds but one, the last its successor.
  bool ReadFatSectors() {
    auto take = [&](std::uint32_t sector) {
      if (sector >= sectorCount_) return false;
      fatSectors_.push_back(sector);
      return true;
    };
    for (std::size_t i = 0; i < kHeaderFatSlots && fatSectors_.size() < fatSectorCount_; ++i)
      if (!take(Le32(file_, 76 + 4 * i))) return false;
    const std::size_t perSector = sectorSize_ / 4 - 1;
    std::uint32_t next = firstDifatSector_;
    for (std::uint32_t steps = 0; fatSectors_.size() < fatSectorCount_; ++steps) {
      if (steps >= difatSectorCount_ || next >= sectorCount_) return false;
      const std::string_view sector = Sector(next);
      for (std::size_t i = 0; i < perSector && fatSectors_.size() < fatSectorCount_; ++i)
        if (!take(Le32(sector, 4 * i))) return false;
      next = Le32(sector, 4 * perSector);
    }
    return true;
  }

  bool ReadFat() {
    const std::size_t perSector = sectorSize_ / 4;
    fat_.reserve(fatSectors_.size() * perSector);
    for (const std::uint32_t n : fatSectors_) {
      const std::string_view sector = Sector(n);
      for (std::size_t i = 0; i < perSector; ++i) fat_.push_back(Le32(sector, 4 * i));
    }
    return true;
  }

  // The directory's sectors in chain order; a chain that leaves the file or the table, or that is
  // longer than the file has sectors (it loops), is damaged.
  bool ReadDirectoryChain() {
    for (std::uint32_t s = firstDirectorySector_; s != kEndOfChain; s = fat_[s]) {
      if (s >= sectorCount_ || s >= fat_.size() || directory_.size() >= sectorCount_) return false;
      directory_.push_back(s);
    }
    return !directory_.empty();
  }

  std::string_view Entry(std::uint32_t index) const {
    const std::size_t perSector = sectorSize_ / kEntrySize;
    const std::string_view sector = Sector(directory_[index / perSector]);
    const std::size_t at = (index % perSector) * kEntrySize;
    return at + kEntrySize <= sector.size() ? sector.substr(at, kEntrySize) : std::string_view();
  }

  // A stream's size; in a file of version 3 only its low half counts, as the format says.
  std::uint64_t StreamSize(std::string_view entry) const {
    const std::uint64_t low = Le32(entry, 120), high = Le32(entry, 124);
    return version_ == 3 ? low : (high << 32) | low;
  }

  // The tree of entries from the root, walked with a stack of its own: every link inside the
  // directory, every entry reached once, of a known kind and within the bounds.
  bool WalkTree(CompoundDirectory& directory) {
    const std::size_t entryCount = directory_.size() * (sectorSize_ / kEntrySize);
    const std::string_view root = Entry(0);
    if (root.empty() || static_cast<unsigned char>(root[66]) != kRoot || StreamSize(root) > file_.size()) return false;
    std::vector<bool> reached(entryCount);
    reached[0] = true;
    directory = {1, 0};
    std::vector<std::pair<std::uint32_t, std::size_t>> toVisit;  // entry, links from the root
    toVisit.emplace_back(Le32(root, 76), 1);
    while (!toVisit.empty()) {
      const auto [index, depth] = toVisit.back();
      toVisit.pop_back();
      if (index == kNoEntry) continue;
      if (index >= entryCount || reached[index] || depth > kCompoundMaxLinkDepth ||
          ++directory.entries > kCompoundMaxEntries)
        return false;
      reached[index] = true;
      if (depth > directory.linkDepth) directory.linkDepth = depth;
      const std::string_view entry = Entry(index);
      if (entry.empty()) return false;
      const auto kind = static_cast<unsigned char>(entry[66]);
      if (kind != kStorage && kind != kStream) return false;
      if (Le16(entry, 64) > 64 || (kind == kStream && StreamSize(entry) > file_.size())) return false;
      for (const std::size_t link : {68, 72, 76}) toVisit.emplace_back(Le32(entry, link), depth + 1);
    }
    return true;
  }

  std::string_view file_;
  std::uint16_t version_ = 0;
  std::size_t sectorSize_ = 0;
  std::uint32_t sectorCount_ = 0, fatSectorCount_ = 0, firstDirectorySector_ = 0, firstDifatSector_ = 0,
                difatSectorCount_ = 0;
  std::vector<std::uint32_t> fatSectors_, fat_, directory_;
};

}  // namespace

bool ReadCompoundDirectory(std::string_view file, CompoundDirectory& directory) {
  directory = {};
  return Reader(file).Read(directory);
}

}  // namespace xl

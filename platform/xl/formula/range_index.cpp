#include "platform/xl/formula/range_index.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "platform/xl/formula/formula_value.h"
#include "platform/xl/model/cell_store.h"

namespace xl::formula {
namespace {

// Lines of fewer cells are read whole each time: that costs less than the index would.
constexpr long long kShortestIndexed = 64;
// The bounds of what the indexes of one workbook keep: their memory, and the lines remembered
// (indexed or asked for once).
constexpr std::size_t kMostBytes = std::size_t{256} << 20;
constexpr std::size_t kMostLines = 1 << 16;

}  // namespace

bool LineIndex::Read(const CellStore& store, const Area& line) {
  const bool across = line.row1 == line.row2 && line.col1 != line.col2;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> cells;
  bool known = true;
  store.ForEachIn(line, [&](const CellEntry& e) {
    if (!known) return;
    if (e.value.IsEmpty()) {
      known = e.formula == nullptr;
      return;
    }
    const auto place = static_cast<std::uint32_t>(across ? e.col - line.col1 : e.row - line.row1);
    cells.emplace_back(EqualityHash(e.value), place);
    if (e.value.IsString()) texts_.push_back(place);
  });
  if (!known) return false;
  std::sort(cells.begin(), cells.end());
  hashes_.reserve(cells.size());
  places_.reserve(cells.size());
  for (const auto& [hash, place] : cells) {
    hashes_.push_back(hash);
    places_.push_back(place);
  }
  texts_.shrink_to_fit();
  return true;
}

std::span<const std::uint32_t> LineIndex::Candidates(const vb::Variant& v) const {
  const auto [first, last] = std::equal_range(hashes_.begin(), hashes_.end(), EqualityHash(v));
  return std::span<const std::uint32_t>(places_).subspan(static_cast<std::size_t>(first - hashes_.begin()),
                                                         static_cast<std::size_t>(last - first));
}

std::size_t LineIndex::Bytes() const {
  return sizeof(*this) + hashes_.capacity() * sizeof(std::uint64_t) +
         (places_.capacity() + texts_.capacity()) * sizeof(std::uint32_t);
}

std::size_t RangeIndexes::Hash::operator()(const Key& k) const {
  std::size_t h = static_cast<std::size_t>(k.store);
  for (long part : {k.row1, k.col1, k.row2, k.col2}) h = h * 1000003u ^ static_cast<std::size_t>(part);
  return h;
}

std::shared_ptr<const LineIndex> RangeIndexes::Find(const CellStore& store, const Area& line) {
  if (line.Count() < kShortestIndexed || (line.Rows() > 1 && line.Columns() > 1)) return nullptr;
  const std::uint64_t stamp = store.StampOf(line);
  auto [it, fresh] = entries_.try_emplace(Key{store.Identity(), line.row1, line.col1, line.row2, line.col2});
  Entry& e = it->second;
  e.lastUse = ++uses_;
  if (fresh || e.stamp != stamp) {
    // Asked for the first time since its cells changed: read whole by the caller, remembered.
    Drop(e);
    e.stamp = stamp;
    if (fresh) Trim();
    return nullptr;
  }
  if (e.index || e.unreadable) return e.index;
  auto index = std::make_shared<LineIndex>();
  if (!index->Read(store, line)) {
    e.unreadable = true;
    return nullptr;
  }
  bytes_ += index->Bytes();
  e.index = index;
  Trim();
  return index;
}

void RangeIndexes::Drop(Entry& e) {
  if (e.index) bytes_ -= e.index->Bytes();
  e.index.reset();
  e.unreadable = false;
}

void RangeIndexes::Trim() {
  if (bytes_ <= kMostBytes && entries_.size() <= kMostLines) return;
  std::vector<std::pair<std::uint64_t, Key>> byUse;
  byUse.reserve(entries_.size());
  for (const auto& [key, e] : entries_) byUse.emplace_back(e.lastUse, key);
  std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Down to three quarters of the bounds, so that trimming is rare.
  for (const auto& [use, key] : byUse) {
    if (bytes_ <= kMostBytes / 4 * 3 && entries_.size() <= kMostLines / 4 * 3) break;
    const auto it = entries_.find(key);
    Drop(it->second);
    entries_.erase(it);
  }
}

void RangeIndexes::KeepOnly(std::span<const std::uint64_t> identities) {
  const std::unordered_set<std::uint64_t> kept(identities.begin(), identities.end());
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (kept.count(it->first.store)) {
      ++it;
      continue;
    }
    Drop(it->second);
    it = entries_.erase(it);
  }
}

std::size_t RangeIndexes::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.second.index != nullptr; }));
}

bool& RangeIndexesInUse() {
  static bool inUse = true;
  return inUse;
}

}  // namespace xl::formula

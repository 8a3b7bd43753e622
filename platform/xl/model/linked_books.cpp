#include "platform/xl/model/linked_books.h"

#include <algorithm>

#include "platform/vb/compare.h"
#include "platform/vb/utf8.h"

namespace xl {
namespace {

// The hash (FNV-1a) of a name as compared without regard to case: of its code points, case-folded
// as text compare folds them.
std::uint64_t FoldedHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (std::size_t at = 0; at < name.size();) {
    const char32_t cp = vb::FoldCase(vb::NextCodePoint(name, at));
    for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((cp >> shift) & 0xFF)) * 0x100000001b3;
  }
  return hash;
}

}  // namespace

const LinkedSheet* LinkedBook::Sheet(std::string_view name) const {
  auto same = [&](const LinkedSheet& s) { return vb::StrComp(name, s.name, vb::CompareMethod::Text) == 0; };
  if (byName_.empty()) {
    const auto it = std::find_if(sheets.begin(), sheets.end(), same);
    return it == sheets.end() ? nullptr : &*it;
  }
  const std::uint64_t hash = FoldedHash(name);
  for (auto it = std::lower_bound(byName_.begin(), byName_.end(), std::pair{hash, std::size_t{0}});
       it != byName_.end() && it->first == hash; ++it)
    if (same(sheets[it->second])) return &sheets[it->second];
  return nullptr;
}

void LinkedBook::IndexNames() {
  byName_.clear();
  byName_.reserve(sheets.size());
  for (std::size_t i = 0; i < sheets.size(); ++i) byName_.emplace_back(FoldedHash(sheets[i].name), i);
  std::sort(byName_.begin(), byName_.end());
}

}  // namespace xl

/*
 * Counts each key first, then walks the items in the caller's order and collects the repeats.
 */
#include "addin/tools/duplicate_marking.h"

#include <unordered_map>
#include <unordered_set>

namespace qor::tools {

std::vector<long> MarkRepeatedItems(const std::vector<std::string>& keys, const std::vector<bool>& blank,
                                    const std::vector<long>& visitOrder, int mode) {
  std::unordered_map<std::string, long> occurrences;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (!blank[i]) ++occurrences[keys[i]];
  std::vector<long> marked;
  std::unordered_set<std::string> seen;
  // For keys a, b, a: order 0, 1, 2 marks item 2 in mode 0 and items 0 and 2 in mode 2.
  for (long i : visitOrder) {
    if (blank[i]) continue;
    if (mode == 2) {
      if (occurrences[keys[i]] > 1) marked.push_back(i);
    } else if (!seen.insert(keys[i]).second) {
      marked.push_back(i);
    }
  }
  return marked;
}

}  // namespace qor::tools

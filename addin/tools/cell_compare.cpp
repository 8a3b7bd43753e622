/*
 * Compares two cell ranges, by whole rows or by single cells, and lists the distinct values of one
 * range. ReadValueTable first turns a range into a table of texts with CompareText, and the Find
 * functions work on those tables alone. FindRows and FindCells index A by key, gather the distinct
 * keys of B and leave the choice to Marked. The positions they return are zero-based and count
 * from the top left of the table, not of the sheet.
 */
#include "addin/tools/cell_compare.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/range.h"

namespace qor::tools {

namespace {

// Put before each cell in a row key to keep the cell borders: the rows "ab", "c" and "a", "bc"
// give ♂ab♂c and ♂a♂bc, which would be equal without it.
constexpr const char* kMark = "♂";

// Keys in the order of their first occurrence, each once, with the positions holding them.
template <class Position>
struct KeyIndex {
  std::vector<std::string> order;
  std::unordered_map<std::string, std::vector<Position>> positions;
  void Add(const std::string& key, const Position& at) {
    auto [it, added] = positions.try_emplace(key);
    if (added) order.push_back(key);
    it->second.push_back(at);
  }
};

// The result keys: those of B (same), or those of A that B lacks, each with its positions in A.
template <class Position>
std::vector<Position> Marked(const KeyIndex<Position>& a, const std::vector<std::string>& bOrder,
                             const std::unordered_set<std::string>& bKeys, bool same) {
  // Positions come out grouped by key, not in table order: the keys follow B when same is set,
  // else A, and a key that A holds at rows 0 and 2 gives both together.
  std::vector<Position> out;
  auto take = [&](const std::string& key) {
    auto it = a.positions.find(key);
    if (it != a.positions.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  };
  if (same) {
    for (const std::string& key : bOrder) take(key);
  } else {
    for (const std::string& key : a.order)
      if (bKeys.count(key) == 0) take(key);
  }
  return out;
}

std::string RowKey(const std::vector<std::string>& row) {
  std::string key;
  for (const std::string& cell : row) key += kMark + cell;
  return key;
}

// A row of three empty cells has the key ♂♂♂, so a key no longer than its marks means that no cell
// holds text.
bool BlankRowKey(const std::string& key, std::size_t columns) {
  return key.size() == columns * std::string(kMark).size();
}

bool BlankCell(const std::string& text) { return text.empty() || text == kMark; }

}  // namespace

// Comparing as text makes the number 1 and the text "1" equal. Error values go through the cell
// formatting instead of CStr.
std::string CompareText(const vb::Variant& value, bool matchCase) {
  std::string text = value.IsError() ? xl::FormatCellText(value, "General") : vb::CStr(value);
  return matchCase ? text : vb::LCase(text);
}

ValueTable ReadValueTable(const xl::Range& area, bool matchCase) {
  ValueTable table;
  // The value of a single cell is not an array, so it is made a table of one row and one column
  // here; AsArray below needs a real block.
  if (area.Count() < 2) {
    table.push_back({CompareText(area.Value(), matchCase)});
    return table;
  }
  const vb::Variant block = area.Value();
  const vb::Array& values = block.AsArray();
  for (long r = values.LBound(1); r <= values.UBound(1); ++r) {
    std::vector<std::string> row;
    row.reserve(values.Count(2));
    for (long c = values.LBound(2); c <= values.UBound(2); ++c) row.push_back(CompareText(values(r, c), matchCase));
    table.push_back(std::move(row));
  }
  return table;
}

// firstRow is zero-based and applies to both tables: 1 leaves out one header row in each. The rows
// returned still count from the start of the table. Blank rows take no part on either side.
std::vector<long> FindRows(const ValueTable& a, const ValueTable& b, long firstRow, bool same) {
  KeyIndex<long> indexA;
  for (long r = firstRow; r < static_cast<long>(a.size()); ++r) {
    const std::string key = RowKey(a[r]);
    if (!BlankRowKey(key, a[r].size())) indexA.Add(key, r);
  }
  std::vector<std::string> bOrder;
  std::unordered_set<std::string> bKeys;
  for (long r = firstRow; r < static_cast<long>(b.size()); ++r) {
    const std::string key = RowKey(b[r]);
    if (!BlankRowKey(key, b[r].size()) && bKeys.insert(key).second) bOrder.push_back(key);
  }
  return Marked(indexA, bOrder, bKeys, same);
}

std::vector<TablePosition> FindCells(const ValueTable& a, const ValueTable& b, bool same) {
  KeyIndex<TablePosition> indexA;
  for (long r = 0; r < static_cast<long>(a.size()); ++r)
    for (long c = 0; c < static_cast<long>(a[r].size()); ++c)
      if (!BlankCell(a[r][c])) indexA.Add(a[r][c], {r, c});
  std::vector<std::string> bOrder;
  std::unordered_set<std::string> bKeys;
  // insert reports whether the text is new, so bOrder holds each text once and Marked does not
  // return the positions of A twice.
  for (const auto& row : b)
    for (const std::string& text : row)
      if (!BlankCell(text) && bKeys.insert(text).second) bOrder.push_back(text);
  return Marked(indexA, bOrder, bKeys, same);
}

std::vector<UniqueValue> FindUniqueValues(const ValueTable& table, bool onlyOnce) {
  std::vector<UniqueValue> all;
  std::unordered_map<std::string, std::size_t> seen;  // text → its place in all
  std::vector<bool> repeated;
  for (long r = 0; r < static_cast<long>(table.size()); ++r)
    for (long c = 0; c < static_cast<long>(table[r].size()); ++c) {
      const std::string& text = table[r][c];
      if (text.empty()) continue;
      // all.size() is the place the text will take if it is new. repeated grows in step with all,
      // so one index serves both.
      auto [it, added] = seen.try_emplace(text, all.size());
      if (added) {
        all.push_back({text, {r, c}});
        repeated.push_back(false);
      } else {
        repeated[it->second] = true;
      }
    }
  // For the cells a, b, a the full list is a, b, each at its first position; with onlyOnce only b
  // is left.
  if (!onlyOnce) return all;
  std::vector<UniqueValue> once;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (!repeated[i]) once.push_back(all[i]);
  return once;
}

}  // namespace qor::tools

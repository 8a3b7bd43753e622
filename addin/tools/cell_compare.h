// What the same/different and unique-value tools compute: the value texts of an area, and which
// rows or cells to mark. Each finder makes one pass over the values through a key → positions
// index, so the marks come without scanning the area again per key.
#pragma once

#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace xl {
class Range;
}

namespace qor::tools {

// An area's values as texts, row by row: a value as the platform writes it as text (the number 1
// and the text "1" alike, an error value by its text "#N/A"), in lower case unless matchCase.
using ValueTable = std::vector<std::vector<std::string>>;
std::string CompareText(const vb::Variant& value, bool matchCase);
ValueTable ReadValueTable(const xl::Range& area, bool matchCase);

// A position in a value table, from 0.
struct TablePosition {
  long row = 0, column = 0;
};

// Row mode: the rows of A (from firstRow on) whose key — "♂" and the value text of each cell —
// is in B (same) or not in B (!same); rows of blank cells only are never marked. The rows come
// grouped by key, in the order of the result keys.
std::vector<long> FindRows(const ValueTable& a, const ValueTable& b, long firstRow, bool same);

// Cell mode: the cells of A whose value text is in B (same) or not (!same); blank cells (the empty
// text or "♂" alone) never count.
std::vector<TablePosition> FindCells(const ValueTable& a, const ValueTable& b, bool same);

// Unique values: the values that occur once (onlyOnce) or every distinct value, in the order of
// first occurrence, each with the cell of its first occurrence; blank cells count as no value.
struct UniqueValue {
  std::string text;
  TablePosition first;
};
std::vector<UniqueValue> FindUniqueValues(const ValueTable& table, bool onlyOnce);

}  // namespace qor::tools

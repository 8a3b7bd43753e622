// The matching of the lookup fill: a map from the key texts of source rows to their returned
// values, and the result block of the lookup rows. Works on value tables as a range's Value gives
// them (base-1, rows × columns), so that the dialog reads each sheet once and writes once.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/vb/variant.h"

namespace qor::tools {

// The key of a row: the texts of its key cells in key-column order (lower case when the lookup
// ignores letter case). A list, so no text inside a value can make two different keys equal.
using LookupKey = std::vector<std::string>;

struct LookupKeyHash {
  std::size_t operator()(const LookupKey& key) const;
};

// The returned values of the last source row of each key, each of its own kind. A key whose texts
// are all empty is neither stored nor found.
class LookupMap {
 public:
  void Set(LookupKey key, std::vector<vb::Variant> values);
  const std::vector<vb::Variant>* Find(const LookupKey& key) const;
  std::size_t Size() const { return map_.size(); }

 private:
  std::unordered_map<LookupKey, std::vector<vb::Variant>, LookupKeyHash> map_;
};

// The text of a value in a key: Null as the empty text; an error value (#N/A)
// raises a type mismatch, which ends the run with its row.
std::string LookupText(const vb::Variant& value);

// A returned value as the fill writes it: what the source cell holds, of its own kind (a text, a
// number, a day, a logical, an error); Null and the empty text as Empty, which the fill treats as
// nothing found.
vb::Variant ReturnedValue(const vb::Variant& value);

// A range's Value as a table (a Variant holding an array): a single cell's value becomes a table of
// one row and one column.
vb::Variant ValueTable(vb::Variant value);

// The key of a table row over the key columns; a column outside the table raises "下标越界".
LookupKey RowKey(const vb::Array& table, long row, const std::vector<long>& columns, bool matchCase);

// What a lookup needs besides the two tables: the columns and the option of letter case.
struct LookupColumns {
  std::vector<long> sourceKeys;
  std::vector<long> returns;
  std::vector<long> lookupKeys;
  bool matchCase = false;
};

// Every source row from firstRow to lastRow, top to bottom, into the map; `at` follows the row
// being read, for the message of an error.
LookupMap MapSourceRows(const vb::Array& source, long firstRow, long lastRow, const LookupColumns& columns,
                        long& at);

// The results of the lookup rows firstRow … lastRow, one table row a lookup row and one column a
// returned column (the returned values as they are), Empty where nothing was found; the number of matched rows goes to `matched`.
vb::Array MatchLookupRows(const vb::Array& lookup, long firstRow, long lastRow, const LookupMap& map,
                          const LookupColumns& columns, long& matched, long& at);

}  // namespace qor::tools

/*
 * Matches rows of a lookup table to rows of a source table by one or more key columns and returns
 * chosen source columns. MapSourceRows builds the map first, then MatchLookupRows queries it for
 * each lookup row. Both build keys with RowKey and must get the same matchCase, or equal texts
 * would miss each other.
 */
#include "addin/tools/lookup_fill.h"

#include "platform/vb/convert.h"
#include "platform/vb/errors.h"
#include "platform/vb/strings.h"

namespace qor::tools {

namespace {
constexpr int kSubscriptOutOfRange = 9;
constexpr int kTypeMismatch = 13;
}  // namespace

std::size_t LookupKeyHash::operator()(const LookupKey& key) const {
  std::size_t h = key.size();
  for (const std::string& text : key) h = h * 1000003u ^ std::hash<std::string>()(text);
  return h;
}

// A key made up of empty texts is not stored, so blank lookup rows find no match. A later row with
// the same key replaces the earlier one.
void LookupMap::Set(LookupKey key, std::vector<vb::Variant> values) {
  bool allEmpty = true;
  for (const std::string& text : key) allEmpty = allEmpty && text.empty();
  if (allEmpty) return;
  map_.insert_or_assign(std::move(key), std::move(values));
}

const std::vector<vb::Variant>* LookupMap::Find(const LookupKey& key) const {
  auto it = map_.find(key);
  return it == map_.end() ? nullptr : &it->second;
}

std::string LookupText(const vb::Variant& value) {
  if (value.IsNull()) return "";
  if (value.IsError()) throw vb::RuntimeError(kTypeMismatch);
  return vb::CStr(value);
}

vb::Variant ReturnedValue(const vb::Variant& value) {
  if (value.IsNull() || (value.IsString() && value.AsString().empty())) return vb::Variant();
  return value;
}

// A single cell's value comes without an array; wrapping it as a 1 by 1 table lets the row
// functions index it like any other.
vb::Variant ValueTable(vb::Variant value) {
  if (value.IsArray()) return value;
  vb::Array table(1, 1, 1, 1);
  table(1, 1) = std::move(value);
  return vb::Variant(std::move(table));
}

namespace {
const vb::Variant& Cell(const vb::Array& table, long row, long column) {
  if (row < table.LBound(1) || row > table.UBound(1) || column < table.LBound(2) || column > table.UBound(2))
    throw vb::RuntimeError(kSubscriptOutOfRange);
  return table(row, column);
}
}  // namespace

LookupKey RowKey(const vb::Array& table, long row, const std::vector<long>& columns, bool matchCase) {
  LookupKey key;
  key.reserve(columns.size());
  for (long column : columns) {
    std::string text = LookupText(Cell(table, row, column));
    key.push_back(matchCase ? std::move(text) : vb::LCase(text));
  }
  return key;
}

LookupMap MapSourceRows(const vb::Array& source, long firstRow, long lastRow, const LookupColumns& columns,
                        long& at) {
  LookupMap map;
  for (long row = firstRow; row <= lastRow; ++row) {
    // Set before the row is read, so the caller knows which row raised when an exception leaves
    // the loop.
    at = row;
    LookupKey key = RowKey(source, row, columns.sourceKeys, columns.matchCase);
    std::vector<vb::Variant> values;
    values.reserve(columns.returns.size());
    for (long column : columns.returns) values.push_back(ReturnedValue(Cell(source, row, column)));
    map.Set(std::move(key), std::move(values));
  }
  return map;
}

vb::Array MatchLookupRows(const vb::Array& lookup, long firstRow, long lastRow, const LookupMap& map,
                          const LookupColumns& columns, long& matched, long& at) {
  const long width = static_cast<long>(columns.returns.size());
  vb::Array block(1, lastRow - firstRow + 1, 1, width);
  matched = 0;
  for (long row = firstRow; row <= lastRow; ++row) {
    at = row;
    const std::vector<vb::Variant>* values = map.Find(RowKey(lookup, row, columns.lookupKeys, columns.matchCase));
    if (values == nullptr) continue;
    // The block counts from 1: with firstRow = 5, row 7 fills block row 3. Unmatched rows are left
    // as the block was created.
    for (long k = 0; k < width; ++k) block(row - firstRow + 1, k + 1) = (*values)[k];
    ++matched;
  }
  return block;
}

}  // namespace qor::tools

/*
 * Reads a sheet's used range into a flat table of values and answers the questions of the template
 * fill from that copy. FieldItems labels the columns, and GetFieldColumn turns such a label back
 * into a column number. That number goes to the category functions, which share one walk over the
 * rows below the titles.
 */
#include "addin/tools/template_source.h"

#include <unordered_set>

#include "platform/vb/convert.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor::tools {

SourceTable ReadSourceTable(xl::Sheet& sheet) {
  SourceTable table;
  if (!sheet.IsWorksheet()) return table;
  const vb::Variant values = static_cast<xl::Worksheet&>(sheet).UsedRange().Value();
  // The value of a single cell is no array. It is kept as a 1 × 1 table whose titles stay
  // unreadable, so FieldItems gives nothing for it.
  if (!values.IsArray()) {
    table.rows = table.columns = 1;
    table.values.push_back(values);
    return table;
  }
  const vb::Array& array = values.AsArray();
  table.rows = array.Count(1);
  table.columns = array.Count(2);
  table.values.reserve(static_cast<std::size_t>(table.rows * table.columns));
  // Row by row, the order on which At and the row iterators rely.
  for (long r = array.LBound(1); r <= array.UBound(1); ++r)
    for (long c = array.LBound(2); c <= array.UBound(2); ++c) table.values.push_back(array(r, c));
  table.titlesReadable = true;
  return table;
}

std::string CategoryText(const vb::Variant& value) {
  if (value.IsError()) return xl::FormatCellText(value, "General");
  return vb::CStr(value);
}

std::vector<std::string> FieldItems(const SourceTable& table) {
  std::vector<std::string> items;
  if (!table.titlesReadable) return items;
  for (long c = 1; c <= table.columns; ++c)
    items.push_back(CategoryText(table.At(1, c)) + "(" + xl::ColumnLetters(c) + ")");
  return items;
}

long GetFieldColumn(const SourceTable& table, const std::string& fieldItem) {
  // The last "(" is taken because a title may hold parentheses of its own: "重量(kg)(A)" yields "A",
  // not "kg".
  const std::size_t open = fieldItem.rfind('(');
  if (open == std::string::npos) return 0;
  const std::size_t close = fieldItem.find(')', open);
  if (close == std::string::npos) return 0;
  const std::string letters = fieldItem.substr(open + 1, close - open - 1);
  if (letters.empty() || letters.size() > 3 || letters.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos)
    return 0;
  const long column = xl::ColumnNumber(letters);
  // A label kept from a wider table may name a column this one lacks; it gives 0 as well.
  return column > table.columns ? 0 : column;
}

namespace {

// Walks the data rows that have a category: visit(text, first value of the row).
template <class Visit>
void ForEachCategorised(const SourceTable& table, long column, long titleRows, Visit visit) {
  // The 0 of GetFieldColumn ends here, so an unknown field gives no categories and no rows.
  if (column < 1 || column > table.columns) return;
  for (long r = titleRows + 1; r <= table.rows; ++r) {
    const vb::Variant& value = table.At(r, column);
    // Skips empty cells only. A cell holding an empty text is still visited, and the visitors
    // below decide about it.
    if (value.IsEmpty()) continue;
    // The iterator points at the row's first value: in a table of 4 columns, row 3 starts at
    // offset 8.
    visit(CategoryText(value), table.values.begin() + (r - 1) * table.columns);
  }
}

}  // namespace

std::vector<std::string> CollectCategories(const SourceTable& table, long column, long titleRows) {
  std::vector<std::string> categories;
  std::unordered_set<std::string> seen;
  ForEachCategorised(table, column, titleRows, [&](const std::string& text, auto) {
    // The set tells whether a text is new, while the vector keeps the order of first appearance.
    if (!text.empty() && seen.insert(text).second) categories.push_back(text);
  });
  return categories;
}

TableRows CategoryRows(const SourceTable& table, long column, long titleRows, const std::string& category) {
  TableRows rows;
  ForEachCategorised(table, column, titleRows, [&](const std::string& text, auto first) {
    // An exact comparison, so letter case counts, as it does in the other two functions.
    if (text == category) rows.emplace_back(first, first + table.columns);
  });
  return rows;
}

std::unordered_map<std::string, TableRows> RowsByCategory(const SourceTable& table, long column, long titleRows) {
  std::unordered_map<std::string, TableRows> rows;
  // The map has no order of its own; CollectCategories gives the categories in sheet order.
  ForEachCategorised(table, column, titleRows, [&](const std::string& text, auto first) {
    if (!text.empty()) rows[text].emplace_back(first, first + table.columns);
  });
  return rows;
}

}  // namespace qor::tools

// The data source of the template fill: the used range's values read once as a table, the field
// items naming its columns, the categories of a column and the rows of one category.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/vb/variant.h"

namespace xl {
class Sheet;
}

namespace qor::tools {

// The values of a sheet's used range, rows and columns numbered from 1 at its top left cell.
struct SourceTable {
  long rows = 0, columns = 0;
  std::vector<vb::Variant> values;  // row by row
  // A single cell (or a chart sheet) has no titles that can be read.
  bool titlesReadable = false;
  const vb::Variant& At(long row, long column) const { return values[(row - 1) * columns + (column - 1)]; }
};

// Reads the used range of a worksheet; a chart sheet gives an empty table.
SourceTable ReadSourceTable(xl::Sheet& sheet);

// "重量(kg)(A)": the title of the column and its letters counted from the used range's first column.
std::vector<std::string> FieldItems(const SourceTable& table);

// The column (from 1) that a field item names by its last parenthesised letters; 0 when it has none
// or lies beyond the table.
long GetFieldColumn(const SourceTable& table, const std::string& fieldItem);

// A value as the category and the fill compare it: its text; an error value gives its error text.
std::string CategoryText(const vb::Variant& value);

// The distinct texts of column in the data rows (those after titleRows), in order of first
// appearance; empty cells have no category.
std::vector<std::string> CollectCategories(const SourceTable& table, long column, long titleRows);

using TableRows = std::vector<std::vector<vb::Variant>>;

// The data rows whose text in column equals category, each whole, in sheet order.
TableRows CategoryRows(const SourceTable& table, long column, long titleRows, const std::string& category);

// The same for every category at once, read in one pass: the rows of each category text.
std::unordered_map<std::string, TableRows> RowsByCategory(const SourceTable& table, long column, long titleRows);

}  // namespace qor::tools

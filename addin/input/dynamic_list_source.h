// What the builders of the dynamic drop-down lists share: a definition row of 动态下拉列表 read by
// position, the source grid of a definition (a cell range of an open workbook, or a multi-column
// base-data table), the insertion-ordered value set, the re-entry of filled level cells and the
// list put on a cell.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/vb/variant.h"

namespace xl {
class Range;
}

namespace qor {

// One row of 动态下拉列表 as the builders read it from a (field, row) set.
struct DynamicListDefinition {
  std::string flags;       // 1 下拉设置: the option string
  std::string area;        // 3 要填写区域
  std::string source;      // 4 数据来源: the source range text
  std::string sourceName;  // 5 来源名称: the source's sheet, or the base-data table
  std::string workbook;    // 7 要填写工作薄
  // Whether the option character at the position (from 1) is "1"; a missing one is not.
  bool Flag(int position) const;
};
DynamicListDefinition DefinitionAt(const vb::Variant& definitions, long index);

// A source as a grid of values, rows and columns from 1.
class SourceGrid {
 public:
  bool Loaded() const { return loaded_; }
  long Rows() const { return rows_; }
  long Columns() const { return columns_; }
  // Empty outside the grid.
  const vb::Variant& At(long row, long column) const;

  // The Value of the definition's source range, on the sheet 来源名称 of the open workbook named
  // 要填写工作薄; not loaded when any of them is missing. A single cell is a grid of one cell.
  static SourceGrid OfCellRange(const DynamicListDefinition& definition);
  // The rows of a base-data table of the system database, in the order the table reader gives
  // them; with namesFirst, its column names make row 1. Not loaded without rows.
  static SourceGrid OfBaseData(const std::string& table, bool namesFirst);

 private:
  bool loaded_ = false;
  long rows_ = 0, columns_ = 0;
  vb::Variant values_;             // the range's (row, column) array from 1, or the table's (field, row) from 0
  bool byField_ = false;           // a table's rows
  std::vector<vb::Variant> names_;  // the column names as row 1
};

// The definition at the index of a (field, row) set and its source: the cell range when the
// definition says so, else its base-data table (namesFirst as in SourceGrid::OfBaseData). The grid
// is not loaded when the definition or its source cannot be read.
SourceGrid LoadDefinitionSource(const vb::Variant& definitions, long index, bool namesFirst,
                                DynamicListDefinition& definition);

// The text a value stands for in a list and in comparisons: numbers as plain decimal text, dates in
// the short date form, blanks and error values as empty text.
std::string ListValueText(const vb::Variant& value);
// Whether a value's text is exactly the text given (letter case counts).
bool HasListText(const vb::Variant& value, std::string_view text);

// Distinct values in the order they first came; values keep their kind, so the number 1 and the
// text "1" are two entries; texts compare exactly.
class ValueSet {
 public:
  void Add(const vb::Variant& value);
  bool Empty() const { return texts_.empty(); }
  // The values joined by ",".
  std::string ListText() const;

 private:
  std::vector<std::string> texts_;
  std::unordered_set<std::string> keys_;
};

// A filled level cell selected again: with `ask`, "是否重新输入？"; Yes (or no question) empties the
// cells and removes their lists. EventsSuspended is set meanwhile. False when the user said No:
// the cells stay and screen updating is switched on.
bool ReenterLevelCells(const std::vector<xl::Range>& cells, bool ask);

// Replaces the cell's list by the values (none when the set is empty); in Excel the new list is
// opened with Alt+Down. ShowError follows the definition's base-data option. A list the host
// refuses leaves the cell without list.
void ApplyValueList(const xl::Range& cell, const ValueSet& values, bool showError);

// The end of every handled call: screen updating on.
void ScreenUpdatingOn();

}  // namespace qor

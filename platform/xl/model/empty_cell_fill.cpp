/*
 * Gathers an area's blanks as runs along its rows, checks that they may be written, then writes
 * the value cell by cell and reports the area once. Finding the blanks is finished before the
 * first write, so recalculated or newly filled cells cannot change the selection.
 */
#include "platform/xl/model/empty_cell_fill.h"

#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/range_support.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

namespace {

// The empty cells of an area, as runs along its rows; a merged area counts by its top left cell.
std::vector<Area> EmptyRuns(const Worksheet& ws, const Area& area, const vb::Variant& values) {
  std::vector<Area> runs;
  for (long row = area.row1; row <= area.row2; ++row)
    for (long column = area.col1; column <= area.col2; ++column) {
      // The array counts from 1: in an area starting at row 3, row 5 is index 3. A value that is
      // no array stands for the cell itself.
      const vb::Variant& value =
          values.IsArray() ? values.AsArray()(row - area.row1 + 1, column - area.col1 + 1) : values;
      if (!value.IsEmpty() || ws.Store().Formula(row, column) != nullptr) continue;
      const auto merged = ws.MergedAreaAt(row, column);
      if (merged && (merged->row1 != row || merged->col1 != column)) continue;
      // Blanks in B2, C2 and E2 give the runs B2:C2 and E2.
      if (!runs.empty() && runs.back().row1 == row && runs.back().col2 == column - 1) runs.back().col2 = column;
      else runs.push_back(Area{row, column, row, column});
    }
  return runs;
}

}  // namespace

void FillEmptyCells(const Range& range, const vb::Variant& value) {
  Worksheet& ws = range.Parent();
  for (const Area& area : range.AreaList()) {
    const Range whole(ws.Self(), area);
    const std::vector<Area> empty = EmptyRuns(ws, area, whole.Value());
    if (empty.empty()) continue;
    ws.CheckWritable(empty, false);
    for (const Area& run : empty)
      for (long column = run.col1; column <= run.col2; ++column) WriteCell(ws, run.row1, column, value);
    AfterChange(whole);
  }
}

}  // namespace xl

/*
 * Copies the rows of one sheet below those already on another and notes each area it fills in the
 * caller's PlacedCells. A caller asks NextBlockRow for the start row, passes it to PlaceBlock and
 * may then label the same rows with WriteLabel. When PlaceBlock raises BlockPastLastRow,
 * PastLastRowText turns the row numbers it carries into a message.
 */
#include "addin/tools/block_stack.h"

#include <algorithm>

#include "addin/tools/sheet_extent.h"
#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"

namespace qor::tools {

BlockPastLastRow::BlockPastLastRow(long firstRow, long lastRow)
    : std::runtime_error("rows " + std::to_string(firstRow) + " to " + std::to_string(lastRow) +
                         " would lie below the sheet's last row"),
      firstRow_(firstRow),
      lastRow_(lastRow) {}

bool PlaceBlock(xl::Worksheet& source, xl::Worksheet& receiving, bool first, long at, long h, long d,
                long e, bool valuesOnly, PlacedCells& merged) {
  if (first) {
    if (valuesOnly)
      xl::PasteValues(xl::Range(source.Self(), xl::Area{1, 1, d, e}), receiving.Cells(1, 1));
    else
      source.Cells().Copy(receiving.Cells(1, 1));
    merged.Add(xl::Area{1, 1, d, e});
    return true;
  }
  if (d <= h || at < 1) return false;
  // With h = 1, d = 10 and at = 11, nine rows go to rows 11 to 19. The check comes before the
  // paste, so a block is never cut off part way.
  const long last = at + (d - h) - 1;
  if (last > xl::kMaxRows) throw BlockPastLastRow(h + 1, d);
  if (valuesOnly)
    xl::PasteValues(xl::Range(source.Self(), xl::Area{h + 1, 1, d, e}), receiving.Cells(at, 1));
  else
    source.Rows(std::to_string(h + 1) + ":" + std::to_string(d)).Copy(receiving.Cells(at, 1));
  merged.Add(xl::Area{at, 1, last, e});
  return true;
}

long NextBlockRow(xl::Worksheet& receiving, long lastRow, long f) {
  if (HoldsNothing(receiving)) return 1;
  // With lastRow = 20 and f = 2 the next block starts at row 19, over footer rows 19 and 20.
  return std::max(1L, lastRow + 1 - f);
}

std::string PastLastRowText(const std::string& source, const BlockPastLastRow& stop) {
  return source + " 第" + std::to_string(stop.FirstRow()) + "至" + std::to_string(stop.LastRow()) +
         "行超出工作表最后一行，未合并；其后的数据均未合并";
}

void WriteLabel(xl::Worksheet& receiving, long column, long first, long rows, const std::string& text,
                PlacedCells& merged) {
  if (rows <= 0) return;
  const xl::Area cells{first, column, first + rows - 1, column};
  xl::PutValues(xl::Range(receiving.Self(), cells), vb::Variant(text));
  merged.Add(cells);
}

}  // namespace qor::tools

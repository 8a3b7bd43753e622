// Stacking the blocks of source sheets on one receiving sheet, as the merges onto one sheet do: the
// first block whole at A1, every further one below the rows before it, and the column beside the
// blocks that names each block's source.
#pragma once

#include <stdexcept>
#include <string>

#include "addin/tools/placed_cells.h"
#include "platform/xl/model/worksheet.h"

namespace qor::tools {

// A block that would reach below the receiving sheet's last row: nothing of it was placed. Names
// the source's rows that were not merged.
class BlockPastLastRow : public std::runtime_error {
 public:
  BlockPastLastRow(long firstRow, long lastRow);
  long FirstRow() const { return firstRow_; }
  long LastRow() const { return lastRow_; }

 private:
  long firstRow_, lastRow_;
};

// Places the block of source (last used row d, last used column e) on receiving: a first block is
// the whole sheet at A1; any other block is rows h + 1 to d from row `at`, column 1. valuesOnly pastes
// the values (each keeping its kind, as the program's paste of values does), else the host's range
// copy takes formulas and formats along. The cells placed (columns 1 to e of the block's rows) are
// noted in merged. False when nothing was placed (no rows below the header, or a start above row 1).
// Raises BlockPastLastRow, placing nothing, when the block's last row would lie below the sheet's
// last row.
bool PlaceBlock(xl::Worksheet& source, xl::Worksheet& receiving, bool first, long at, long h, long d,
                long e, bool valuesOnly, PlacedCells& merged);

// The row where the next appended block starts: row 1 of a receiving sheet that holds nothing yet,
// whatever the footer rows; otherwise over the f footer rows of the rows before (lastRow), never
// above row 1. So every data row of the blocks is placed once and in order.
long NextBlockRow(xl::Worksheet& receiving, long lastRow, long f);

// Whether the footer setting can work for a source of rows: a source holding fewer rows than its
// footer would have data rows of the block before it overwritten.
inline bool FooterFits(long rows, long f) { return f <= rows; }

// The message of a merge that stopped at a block past the sheet's last row: the source and the rows
// of it that were not merged, and that nothing after it was merged.
std::string PastLastRowText(const std::string& source, const BlockPastLastRow& stop);

// Writes text into rows first to first + rows - 1 of column, as a text whatever it looks like (a
// sheet named 007 or 1-2 is named so), and notes those cells in merged.
void WriteLabel(xl::Worksheet& receiving, long column, long first, long rows, const std::string& text,
                PlacedCells& merged);

// The name or label column of a merge: once set it stays for the run, but it never lies on a cell a
// block placed: a block that reaches it moves it two columns right of that block.
class LabelColumn {
 public:
  bool IsSet() const { return column_ > 0; }
  void Set(long column) { column_ = column; }
  // The column for a block whose last column is blockLastColumn.
  long ForBlock(long blockLastColumn) {
    if (column_ <= blockLastColumn) column_ = blockLastColumn + 2;
    return column_;
  }

 private:
  long column_ = 0;
};

}  // namespace qor::tools

// The tolerance check of an entered value: the entry of one cell, read as one or several numbers, is
// compared with the limits of its item's rule (reference value plus signed deviations and internal-
// control limits), and the cell is marked by the result with a comment, a fill colour and a pop-up,
// each switched by one character of the alert flags; or cleared when the entry is in range.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace qor {

// entry: the cell's value as text. ruleRows: item rule rows (column, row) with the columns 序号, 前缀,
// 基准值, 上偏差, 上内控, 下内控, 下偏差, 后缀, of which row 0 is read. colourRows: all rows of table
// colourset (column, row). alertFlags: "1" at position 1 shows the pop-up, at 2 writes the comment,
// at 3 sets the fill. The cell is Cells(row, column) of the sheet of that name in the active workbook.
// Raises nothing: a host operation that fails is skipped.
void CheckCellTolerance(std::string entry, long row, int column, const vb::Variant& ruleRows,
                        const vb::Variant& colourRows, const std::string& alertFlags, const std::string& sheetName);

// The tolerance checks of many cells in one go (the rule check of a query's rows): while a run
// lives, CheckCellTolerance takes the separator of several values in one cell as the run read it
// from the data options, once, in place of reading the settings file for every cell. Runs nest; the
// innermost one counts.
class ToleranceCheckRun {
 public:
  ToleranceCheckRun();
  ~ToleranceCheckRun();
  ToleranceCheckRun(const ToleranceCheckRun&) = delete;
  ToleranceCheckRun& operator=(const ToleranceCheckRun&) = delete;

  const std::string& Separator() const { return separator_; }

 private:
  std::string separator_;
  ToleranceCheckRun* outer_;
};

}  // namespace qor

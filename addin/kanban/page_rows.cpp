#include "addin/kanban/page_rows.h"

#include <algorithm>

#include "platform/xl/constants.h"
#include "platform/xl/range.h"
#include "platform/xl/worksheet.h"

namespace qor {

long LastUsedRow(xl::Worksheet& sheet, int columns) {
  long last = 1;
  for (int c = 1; c <= columns; ++c) {
    xl::Range bottom = sheet.Cells(xl::kMaxRows, c);
    long row = bottom.Value().IsEmpty() ? bottom.End(xl::xlUp).Row() : xl::kMaxRows;
    last = std::max(last, row);
  }
  return last;
}

}  // namespace qor

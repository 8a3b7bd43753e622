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

long AppendPageRow(xl::Worksheet& sheet, std::array<vb::Variant, kPageRowColumns> cells) {
  const long last = LastUsedRow(sheet, kPageRowColumns);
  cells[0] = vb::Variant(static_cast<double>(last));
  for (int c = 0; c < kPageRowColumns; ++c) sheet.Cells(last + 1, c + 1).SetValue(cells[static_cast<std::size_t>(c)]);
  return last + 1;
}

}  // namespace qor

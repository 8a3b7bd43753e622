/*
 * Works out the cells a window shows and moves its scroll position, both by way of Window's own
 * getters and setters. Each needs a worksheet on show: without one, VisibleRange returns a default
 * Range and SmallScroll throws.
 */
#include "platform/xl/model/window_scroll.h"

#include <algorithm>

#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

Worksheet* ShownSheet(const Window& window) {
  Workbook* book = window.Parent();
  Sheet* sheet = book != nullptr ? book->ActiveSheet() : nullptr;
  return sheet != nullptr && sheet->IsWorksheet() ? static_cast<Worksheet*>(sheet) : nullptr;
}

}  // namespace

Range VisibleRange(const Window& window) {
  Worksheet* sheet = ShownSheet(window);
  if (sheet == nullptr) return Range();
  const double zoom = window.Zoom() > 0 ? window.Zoom() / 100.0 : 1.0;
  // A larger zoom fits fewer points: 800 wide at zoom 200 leaves 400.
  const double across = window.Width() / zoom, down = window.Height() / zoom;
  const long firstRow = window.ScrollRow(), firstColumn = window.ScrollColumn();
  const double left = ColumnLeftPoints(*sheet, firstColumn), top = RowTopPoints(*sheet, firstRow);
  // Starting at the scroll cell keeps at least one cell in the result. With 400 points across and
  // columns of 50, the ninth starts at 400, not below it, so eight are taken.
  long lastColumn = firstColumn, lastRow = firstRow;
  while (lastColumn < kMaxColumns && ColumnLeftPoints(*sheet, lastColumn + 1) - left < across) ++lastColumn;
  while (lastRow < kMaxRows && RowTopPoints(*sheet, lastRow + 1) - top < down) ++lastRow;
  return Range(sheet->Self(), Area{firstRow, firstColumn, lastRow, lastColumn});
}

void SmallScroll(Window& window, long down, long toRight) {
  if (ShownSheet(window) == nullptr) throw HostError("Window 类的 SmallScroll 方法无效");
  window.SetScrollRow(std::clamp(window.ScrollRow() + down, 1L, kMaxRows));
  window.SetScrollColumn(std::clamp(window.ScrollColumn() + toRight, 1L, kMaxColumns));
}

}  // namespace xl

// Where the cells of a sheet land on its first printed page, and of a range on its picture, in
// points: for tests that look at the pixels of what was drawn (tests/support/page_pixels.h).
// Test programs that use it link qor_xl.
#pragma once

#include "platform/xl/model/address.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/pagination.h"
#include "tests/support/page_pixels.h"

namespace qortest {

// The box of a cell on a page of the sheet (the first unless told, counted from 0) as its page
// setup lays it out (not centred), past the headings when it prints them.
inline PointBox PrintedCellBox(const xl::Worksheet& sheet, long row, long col, std::size_t pageIndex = 0) {
  const xl::PageLayout layout = xl::Paginate(sheet);
  if (layout.pages.size() <= pageIndex) return {};
  const xl::PrintedPage& page = layout.pages[pageIndex];
  const double left = xl::ColumnLeftPoints(sheet, page.columns.front().first) - layout.headingWidth;
  const double top = xl::RowTopPoints(sheet, page.rows.front().first) - layout.headingHeight;
  auto x = [&](long c) { return layout.left + (xl::ColumnLeftPoints(sheet, c) - left) * layout.scale; };
  auto y = [&](long r) { return layout.top + (xl::RowTopPoints(sheet, r) - top) * layout.scale; };
  return {x(col), y(row), x(col + 1), y(row + 1)};
}

// The box of a cell on a picture of the area whose top left cell is at the picture's top left.
inline PointBox PictureCellBox(const xl::Worksheet& sheet, const xl::Area& area, long row, long col) {
  const double left = xl::ColumnLeftPoints(sheet, area.col1), top = xl::RowTopPoints(sheet, area.row1);
  return {xl::ColumnLeftPoints(sheet, col) - left, xl::RowTopPoints(sheet, row) - top,
          xl::ColumnLeftPoints(sheet, col + 1) - left, xl::RowTopPoints(sheet, row + 1) - top};
}

}  // namespace qortest

/*
 * Draws the headings around a page's cells, the comment pages at the end and the comment boxes
 * shown on the sheet, in styles derived from the default cell style. Comment pages take two steps:
 * CommentPages measures the comments and splits them into pages, then DrawCommentPage stacks one
 * such page by the stored heights. Both need the same layout, because the heights hold only for
 * the wrapping width they were measured at.
 */
#include "platform/xl/pages/print_switches.h"

#include <algorithm>

#include "platform/print/page_canvas.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/page_estimate.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/pagination.h"
#include "platform/xl/pages/text_overflow.h"

namespace xl {
namespace {

// Where a shown comment's box stands: right of its cell's right edge, a little above its top.
constexpr double kCommentOffsetX = 11.25, kCommentOffsetY = 7.5;
// A comment box's fill (pale yellow, RRGGBB) and its text's size.
constexpr long kCommentFill = 0xFFFFE1;
constexpr double kCommentTextSize = 9;

// Text in the sheet's normal font, black, wrapped.
print::TextStyle NormalText(const Worksheet& sheet) {
  // The default style's own alignment, wrapping and colour are overridden here; callers then
  // adjust their copy further.
  print::TextStyle style = CellTextStyle(sheet.Styles().Get(kDefaultStyle), true);
  style.align = print::Align::Left;
  style.wrap = true;
  style.colour = {};
  return style;
}

// Used for both measuring and drawing, so a comment's stored height matches the lines that reach
// the page.
std::string CommentLines(const PrintedComment& comment) {
  return "单元格: " + comment.cell + "\n批注: " + comment.text;
}

}  // namespace

void DrawHeadings(print::PageCanvas& canvas, const Worksheet& sheet, const PageLayout& layout,
                  const PrintedPage& page) {
  // Each heading is centred in a box of the grid's grey.
  const print::Colour grey{0.75, 0.75, 0.75};
  print::TextStyle style = NormalText(sheet);
  style.align = print::Align::Center;
  style.wrap = false;
  auto heading = [&](const std::string& text, double x, double y, double w, double h) {
    canvas.Rectangle(x, y, w, h, 0.25, grey);
    canvas.TextInBox(text, style, x, y, w, h, print::VerticalAlign::Center, kCellTextPadding);
  };
  canvas.Rectangle(0, 0, layout.headingWidth, layout.headingHeight, 0.25, grey);
  double x = layout.headingWidth;
  for (const PageBand& cols : page.columns)
    for (long c = cols.first; c <= cols.last; ++c) {
      const double w = ColumnWidthPoints(sheet.ColumnWidthOf(c));
      // A column without width gets no box and takes no room: with B hidden, C stands directly
      // after A.
      if (w <= 0) continue;
      heading(ColumnLetters(c), x, 0, w, layout.headingHeight);
      x += w;
    }
  double y = layout.headingHeight;
  for (const PageBand& rows : page.rows) {
    long r = rows.first;
    for (double h : sheet.RowHeightsOf(rows.first, rows.last)) {
      if (h > 0) heading(std::to_string(r), 0, y, layout.headingWidth, h);
      // The row number advances for a row of zero height too, so the numbers after a hidden row
      // stay right.
      y += h, ++r;
    }
  }
}

std::vector<CommentPage> CommentPages(print::PageCanvas& canvas, const Worksheet& sheet, const PageLayout& layout) {
  std::vector<CommentPage> pages;
  if (sheet.CommentMap().empty()) return pages;
  const std::vector<Area> printed = PrintedAreas(sheet);
  const print::TextStyle style = NormalText(sheet);
  const double blank = canvas.Measure("X", style, -1).height;
  double used = 0;
  for (const auto& [at, data] : sheet.CommentMap()) {
    const long row = at.first, col = at.second;
    if (std::none_of(printed.begin(), printed.end(), [&](const Area& a) { return a.Contains(row, col); })) continue;
    PrintedComment comment{ColumnLetters(col) + std::to_string(row), data.text};
    comment.height = canvas.Measure(CommentLines(comment), style, layout.roomWidth).height + blank;
    // A comment that exactly fills the page still fits. With room for 700 points and heights of
    // 300, 350 and 100, the first two use 650 and the third would reach 750, so it opens a new
    // page.
    if (pages.empty() || (used + comment.height > layout.roomHeight && !pages.back().empty()))
      pages.emplace_back(), used = 0;
    used += comment.height;
    pages.back().push_back(std::move(comment));
  }
  return pages;
}

void DrawCommentPage(print::PageCanvas& canvas, const Worksheet& sheet, const PageLayout& layout,
                     const CommentPage& page) {
  const print::TextStyle style = NormalText(sheet);
  double y = layout.top;
  // The clip cuts off a comment taller than the page; its remaining lines do not continue on
  // another one.
  canvas.PushClip(layout.left, layout.top, layout.roomWidth, layout.roomHeight);
  for (const PrintedComment& comment : page) {
    canvas.Text(CommentLines(comment), style, layout.left, y, layout.roomWidth);
    y += comment.height;
  }
  canvas.PopClip();
}

std::vector<ShownComment> ShownComments(const Worksheet& sheet) {
  std::vector<ShownComment> shown;
  // The next column's left edge serves as the cell's right edge, and the top stops at 0 so that a
  // box in row 1 does not rise above the sheet. Each entry points to the comment's text instead of
  // copying it, so use the result before the sheet's comments change.
  for (const auto& [at, data] : sheet.CommentMap())
    if (data.visible && data.width > 0 && data.height > 0)
      shown.push_back({&data.text, ColumnLeftPoints(sheet, at.second + 1) + kCommentOffsetX,
                       std::max(0.0, RowTopPoints(sheet, at.first) - kCommentOffsetY), data.width, data.height});
  return shown;
}

void DrawShownComments(print::PageCanvas& canvas, const Worksheet& sheet, double originX, double originY, double left,
                       double top, double right, double bottom) {
  print::TextStyle style = NormalText(sheet);
  style.size = kCommentTextSize;
  for (const ShownComment& box : ShownComments(sheet)) {
    const double x = originX + box.left, y = originY + box.top;
    // A box that merely touches the block's edge counts as outside. One that crosses the edge is
    // drawn, and the clip keeps only the part within this block.
    if (x >= right || y >= bottom || x + box.width <= left || y + box.height <= top) continue;
    canvas.PushClip(left, top, right - left, bottom - top);
    canvas.Fill(x, y, box.width, box.height, print::RgbColour(kCommentFill));
    canvas.Rectangle(x, y, box.width, box.height, 0.5, print::Colour{});
    canvas.TextInBox(*box.text, style, x, y, box.width, box.height, print::VerticalAlign::Top, kCellTextPadding);
    canvas.PopClip();
  }
}

}  // namespace xl

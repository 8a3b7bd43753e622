/*
 * Decides how far a cell's text spreads over its neighbours, both for the printed area and for a
 * drawn row. OverflowSidesOf gives the directions a format allows and LetsTextOver tells whether a
 * given neighbour gives way. WidenedForTexts combines them with measured widths to enlarge the
 * used range, while ReachOfText takes sides and ink positions already worked out by its caller.
 * Both grow one column at a time and stop at the first cell that does not give way.
 */
#include "platform/xl/pages/text_overflow.h"

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/xl/model/address.h"
#include "platform/xl/model/cell_store.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/style.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

print::TextStyle CellTextStyle(const CellStyle& style, bool isText) {
  print::TextStyle text;
  text.face = style.font.name;
  text.size = style.font.size;
  text.bold = style.font.bold;
  text.italic = style.font.italic;
  text.wrap = style.wrapText;
  text.sheetMetrics = true;
  text.colour = print::VbColour(style.font.color);
  // General alignment depends on the value: texts go left, everything else right. An explicit
  // alignment is used as it stands.
  const int horizontal = style.horizontal == xlGeneral ? (isText ? xlLeft : xlRight) : style.horizontal;
  text.align = horizontal == xlCenter || horizontal == xlCenterAcrossSelection ? print::Align::Center
               : horizontal == xlRight                                       ? print::Align::Right
                                                                             : print::Align::Left;
  return text;
}

OverflowSides OverflowSidesOf(const CellStyle& style, bool isText, bool merged) {
  if (!isText || merged || style.wrapText || style.shrinkToFit || style.orientation != 0) return {};
  switch (style.horizontal) {
    case xlGeneral:
    case xlLeft:
      return {false, true};
    case xlRight:
      return {true, false};
    case xlCenter:
      return {true, true};
    default:  // filled, justified, distributed and centred across the selection keep their own rules
      return {};
  }
}

bool LetsTextOver(const Worksheet& sheet, long row, long col) {
  return !sheet.Store().HasValue(row, col) && !sheet.MergedAreaAt(row, col);
}

long ValueColumnBefore(const Worksheet& sheet, long row, long col) {
  long found = 0;
  if (col <= 1) return found;
  // Each hit replaces the one before, so the nearest column wins only because the cells are
  // visited from left to right.
  sheet.Store().ForEachIn(Area{row, 1, row, col - 1}, [&](const CellEntry& e) {
    if (!e.value.IsEmpty() || e.formula) found = e.col;
  });
  return found;
}

long ValueColumnAfter(const Worksheet& sheet, long row, long col) {
  long found = 0;
  if (col >= kMaxColumns) return found;
  sheet.Store().ForEachIn(Area{row, col + 1, row, kMaxColumns}, [&](const CellEntry& e) {
    // Keeps the first hit, which is the nearest one when cells are visited from left to right; 0
    // can mark "none" because columns count from 1.
    if (found == 0 && (!e.value.IsEmpty() || e.formula)) found = e.col;
  });
  return found;
}

namespace {

// The characters of a UTF-8 text.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a three-byte Chinese
  // character adds 1.
  for (const char ch : text) count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return count;
}

// No character of a face is wider than this many ems: a text of fewer characters than its room
// holds at this width needs no measuring.
constexpr double kWidestCharacter = 1.25;

}  // namespace

Area WidenedForTexts(const Worksheet& sheet, const Area& used) {
  Area widened = used;
  std::unique_ptr<print::PageCanvas> measuring;  // made when a text has to be measured
  const CellStore& store = sheet.Store();
  auto isValue = [](const Cell& c) { return c.type != Cell::kEmpty || (c.flags & Cell::kHasFormula); };
  for (const CellRow& row : store.Rows()) {
    if (row.Row() < used.row1 || row.Row() > used.row2 || row.Empty()) continue;
    // Only the outermost values of a row matter here: a text between them is stopped by the next
    // value before it can leave the used range.
    const Cell* first = nullptr;
    const Cell* last = nullptr;
    for (const Cell& c : row)
      if (isValue(c)) {
        if (!first) first = &c;
        last = &c;
      }
    for (const Cell* cell : {last, first}) {
      if (!cell || cell->type != Cell::kString) continue;
      const bool toRight = cell == last;
      const long r = row.Row(), col = cell->col;
      if (sheet.MergedAreaAt(r, col)) continue;
      const CellStyle& style = sheet.EffectiveFormat(r, col);
      const OverflowSides sides = OverflowSidesOf(style, true, false);
      if (toRight ? !sides.right : !sides.left) continue;
      const double x1 = ColumnLeftPoints(sheet, col), x2 = ColumnLeftPoints(sheet, col + 1);
      const double edge = toRight ? ColumnLeftPoints(sheet, widened.col2 + 1) : ColumnLeftPoints(sheet, widened.col1);
      // A cheap upper bound on the width, which spares most short texts a measurement: 10
      // characters at 11 points come to at most 10 × 11 × 1.25 = 137.5 points.
      const double widest = static_cast<double>(CharacterCount(store.Text(*cell))) * style.font.size * kWidestCharacter;
      // A centred text spreads evenly about the cell's middle: in a cell from 0 to 50, a width of
      // 100 reaches 75 on the right and -25 on the left.
      const double reachable = sides.left && sides.right ? (x1 + x2 + (toRight ? widest : -widest)) / 2
                               : toRight                 ? x1 + kCellTextPadding + widest
                                                         : x2 - kCellTextPadding - widest;
      if (toRight ? reachable <= edge : reachable >= edge) continue;
      // Created once and then reused for the remaining rows.
      if (!measuring) measuring = std::make_unique<print::PageCanvas>(print::PageCanvas::Pixels{1, 1});
      print::TextStyle measured = CellTextStyle(style, true);
      const print::Align align = measured.align;
      // Measured as left-aligned on one line; the saved alignment then places the ink within the
      // cell.
      measured.align = print::Align::Left;
      const double width = measuring->Measure(ShownText(sheet, r, col, store.ValueOf(*cell)), measured, -1).width;
      double inkLeft = x1 + kCellTextPadding;
      if (align == print::Align::Right) inkLeft = x2 - kCellTextPadding - width;
      else if (align == print::Align::Center) inkLeft = (x1 + x2 - width) / 2;
      // The widened range is shared by the rows, so a later text extends it only when its ink
      // passes what earlier texts have already gained.
      if (toRight)
        while (widened.col2 < kMaxColumns && inkLeft + width > ColumnLeftPoints(sheet, widened.col2 + 1) &&
               LetsTextOver(sheet, r, widened.col2 + 1))
          ++widened.col2;
      else
        while (widened.col1 > 1 && inkLeft < ColumnLeftPoints(sheet, widened.col1) &&
               LetsTextOver(sheet, r, widened.col1 - 1))
          --widened.col1;
    }
  }
  return widened;
}

TextReach ReachOfText(const Worksheet& sheet, long row, long col, std::pair<long, long> cols,
                      const std::vector<double>& edges, OverflowSides sides, double inkLeft, double inkRight) {
  // The cell's column must lie within the drawn columns, and the edges need one entry more than
  // there are columns, or this index runs out of range.
  auto edge = [&](long c) { return edges[static_cast<std::size_t>(c - cols.first)]; };
  TextReach reach{col, col};
  // The edge after the last reached column is that column's right side. With columns 2 to 5, edges
  // 0, 50, 100, 150, 200 and ink from column 2 to 120, the reach passes 50 and 100 and ends at
  // column 4, provided columns 3 and 4 give way.
  if (sides.right)
    while (reach.last < cols.second && inkRight > edge(reach.last + 1) && LetsTextOver(sheet, row, reach.last + 1))
      ++reach.last;
  if (sides.left)
    while (reach.first > cols.first && inkLeft < edge(reach.first) && LetsTextOver(sheet, row, reach.first - 1))
      --reach.first;
  return reach;
}

}  // namespace xl

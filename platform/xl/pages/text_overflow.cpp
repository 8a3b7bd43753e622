#include "platform/xl/pages/text_overflow.h"

#include <cstddef>

#include "platform/xl/model/constants.h"
#include "platform/xl/model/style.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

OverflowSides OverflowSidesOf(const CellStyle& style, bool isText, bool merged) {
  if (!isText || merged || style.wrapText || style.shrinkToFit) return {};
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

TextReach ReachOfText(const Worksheet& sheet, long row, long col, std::pair<long, long> cols,
                      const std::vector<double>& edges, OverflowSides sides, double inkLeft, double inkRight) {
  auto edge = [&](long c) { return edges[static_cast<std::size_t>(c - cols.first)]; };
  TextReach reach{col, col};
  if (sides.right)
    while (reach.last < cols.second && inkRight > edge(reach.last + 1) && LetsTextOver(sheet, row, reach.last + 1))
      ++reach.last;
  if (sides.left)
    while (reach.first > cols.first && inkLeft < edge(reach.first) && LetsTextOver(sheet, row, reach.first - 1))
      --reach.first;
  return reach;
}

}  // namespace xl

#include "platform/xl/page_estimate.h"

#include <cmath>

#include "platform/xl/worksheet.h"

namespace xl {

double ColumnWidthPoints(double characters) {
  if (characters <= 0) return 0;
  // The default font's digit is 7 pixels wide plus 5 pixels of padding; 96 pixels an inch.
  return (characters * 7 + 5) * 0.75;
}

long EstimatePageCount(const Worksheet& ws, const PageGeometry& page) {
  Area used;
  if (!ws.Store().Bounds(used)) return 0;
  bool anyValue = false;
  ws.Store().ForEachIn(used, [&](const CellEntry& e) { anyValue = anyValue || !e.value.IsEmpty() || e.formula; });
  if (!anyValue) return 0;
  double scale = page.zoom > 0 ? page.zoom / 100 : 1;
  double pw = page.landscape ? page.paperHeight : page.paperWidth;
  double ph = page.landscape ? page.paperWidth : page.paperHeight;
  double usableWidth = pw - page.leftMargin - page.rightMargin;
  double usableHeight = ph - page.topMargin - page.bottomMargin;
  // Whole columns and rows go to a page; a page takes at least one of them.
  auto count = [](double usable, long first, long last, auto size) {
    long pages = 1;
    double filled = 0;
    for (long i = first; i <= last; ++i) {
      double s = size(i);
      if (s <= 0) continue;
      if (filled > 0 && filled + s > usable) {
        ++pages;
        filled = 0;
      }
      filled += s;
    }
    return pages;
  };
  long across = count(usableWidth, used.col1, used.col2,
                      [&](long c) { return ColumnWidthPoints(ws.ColumnWidthOf(c)) * scale; });
  long down = count(usableHeight, used.row1, used.row2, [&](long r) { return ws.RowHeightOf(r) * scale; });
  return across * down;
}

}  // namespace xl

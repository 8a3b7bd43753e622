// How far a cell's text reaches on a drawn page or picture: a text wider than its cell runs on over
// the empty cells beside it, as the spreadsheet draws it. General and left-aligned texts run to the
// right, right-aligned ones to the left, centred ones both ways; numbers, dates, wrapped, shrunk,
// turned and stacked texts and merged cells stay within their cells.
#pragma once

#include <utility>
#include <vector>

#include "platform/print/page_canvas.h"
#include "platform/xl/model/address.h"

namespace xl {

struct CellStyle;
class Worksheet;

// The room a cell's text keeps from its cell's left and right edges, in points.
inline constexpr double kCellTextPadding = 2;

// A cell's text as it is drawn: its font, its colour, wrapping and its place across the cell
// (General alignment by the value's type), set in the metrics the program fits rows and columns to.
print::TextStyle CellTextStyle(const CellStyle& style, bool isText);

// The ways a cell's value may run over its neighbours.
struct OverflowSides {
  bool left = false, right = false;
  bool Any() const { return left || right; }
};
OverflowSides OverflowSidesOf(const CellStyle& style, bool isText, bool merged);

// Whether a text may run over a cell: it holds no value (a formula, even one that gives "", is a
// value) and lies in no merged area.
bool LetsTextOver(const Worksheet& sheet, long row, long col);

// The nearest column of the row before col (after col) whose cell holds a value; 0 when none.
long ValueColumnBefore(const Worksheet& sheet, long row, long col);
long ValueColumnAfter(const Worksheet& sheet, long row, long col);

// The used range a sheet prints without a print area, widened by the texts at its ends that run on
// over the empty cells past its first or last column, as far as they reach.
Area WidenedForTexts(const Worksheet& sheet, const Area& used);

// The columns a text reaches in its row: from first to last, the cell's own column among them.
struct TextReach {
  long first = 0, last = 0;
};

// The reach of the text of cell (row, col) whose ink spans [inkLeft, inkRight) points, among the
// drawn columns cols (their edges in edges: edges[i] is the left edge of column cols.first + i,
// the last entry the right edge of cols.second). It goes on column by column while the ink lies
// beyond the reach, the side may run over and the next cell lets it; never past the drawn columns.
TextReach ReachOfText(const Worksheet& sheet, long row, long col, std::pair<long, long> cols,
                      const std::vector<double>& edges, OverflowSides sides, double inkLeft, double inkRight);

}  // namespace xl

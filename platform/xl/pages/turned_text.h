// Texts a cell shows turned or stacked (its format's orientation): how long they run along their
// turn, the room their cell gives them that way, and how they are drawn. A turned or stacked text
// stays within its cell on every drawn page and picture, as the sheet shows it.
#pragma once

#include <string>
#include <string_view>

#include "platform/print/page_canvas.h"

namespace xl {

struct CellStyle;

// How a cell's text runs: turned by degrees (counterclockwise, -90 to 90), or stacked one character
// under the other; neither for a level text.
struct TextTurn {
  double degrees = 0;
  bool stacked = false;
  bool Any() const { return stacked || degrees != 0; }
};
TextTurn TextTurnOf(const CellStyle& style);

// A text stacked: one character a line.
std::string StackedText(std::string_view text);

// How far a text runs along its turn, laid out on one line (one line a character when stacked).
double LengthAlong(print::PageCanvas& canvas, const std::string& text, const print::TextStyle& style, TextTurn turn);

// The room a cell of width × height points gives a text along its turn, less the padding at its
// two ends: its width for a level text, its height for one turned upright, the longest line at the
// text's angle otherwise; a stacked text has the cell's height.
double RoomAlong(TextTurn turn, double width, double height, double padding);

// A turned or stacked text drawn in its cell [x1, x2) × [y1, y2), placed by the style's and the
// vertical alignment and clipped to the cell.
void DrawTurnedText(print::PageCanvas& canvas, const std::string& text, const print::TextStyle& style,
                    print::VerticalAlign vertical, TextTurn turn, double x1, double y1, double x2, double y2,
                    double padding);

}  // namespace xl

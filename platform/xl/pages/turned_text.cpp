#include "platform/xl/pages/turned_text.h"

#include <algorithm>
#include <cmath>

#include "platform/xl/model/style.h"

namespace xl {

namespace {

// The orientation a format gives a text stacked one character under the other.
constexpr int kStackedOrientation = 255;

}  // namespace

TextTurn TextTurnOf(const CellStyle& style) {
  if (style.orientation == kStackedOrientation) return {0, true};
  return {static_cast<double>(std::clamp(style.orientation, -90, 90)), false};
}

std::string StackedText(std::string_view text) {
  std::string stacked;
  stacked.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A line feed between two characters: each character of a UTF-8 text starts with a byte that
    // is no continuation byte.
    if (!stacked.empty() && (byte & 0xC0) != 0x80 && stacked.back() != '\n' && text[i] != '\n') stacked += '\n';
    stacked += text[i];
  }
  return stacked;
}

double LengthAlong(print::PageCanvas& canvas, const std::string& text, const print::TextStyle& style, TextTurn turn) {
  print::TextStyle measured = style;
  measured.align = print::Align::Left;
  measured.wrap = false;
  if (turn.stacked) return canvas.Measure(StackedText(text), measured, -1).height;
  return canvas.Measure(text, measured, -1).width;
}

double RoomAlong(TextTurn turn, double width, double height, double padding) {
  if (turn.stacked) return height;
  const double angle = turn.degrees * M_PI / 180;
  const double across = std::fabs(std::cos(angle)), up = std::fabs(std::sin(angle));
  constexpr double kUnbounded = 1e9;
  return std::min(across > 1e-9 ? width / across : kUnbounded, up > 1e-9 ? height / up : kUnbounded) - 2 * padding;
}

void DrawTurnedText(print::PageCanvas& canvas, const std::string& text, const print::TextStyle& style,
                    print::VerticalAlign vertical, TextTurn turn, double x1, double y1, double x2, double y2,
                    double padding) {
  if (turn.stacked) {
    print::TextStyle lines = style;
    lines.wrap = false;
    canvas.TextInBox(StackedText(text), lines, x1, y1, x2 - x1, y2 - y1, vertical, padding);
    return;
  }
  const double angle = turn.degrees * M_PI / 180;
  const double across = std::fabs(std::cos(angle)), up = std::fabs(std::sin(angle));
  const double room = RoomAlong(turn, x2 - x1, y2 - y1, padding);
  print::TextStyle left = style;
  left.align = print::Align::Left;
  const print::TextSize size = canvas.Measure(text, left, room);
  // The turned text's upright box, placed in the cell as a level text is; the padding lies where
  // the text's ends face (left and right of a level text, above and below an upright one).
  const double width = size.width * across + size.height * up, height = size.width * up + size.height * across;
  const double padX = padding * across, padY = padding * up;
  double x = x1 + padX;
  if (style.align == print::Align::Center) x = (x1 + x2 - width) / 2;
  else if (style.align == print::Align::Right) x = x2 - padX - width;
  double y = y2 - padY - height;
  if (vertical == print::VerticalAlign::Center) y = (y1 + y2 - height) / 2;
  else if (vertical == print::VerticalAlign::Top) y = y1 + padY;
  canvas.PushClip(x1, y1, x2 - x1, y2 - y1);
  canvas.TurnedText(text, left, x + width / 2, y + height / 2, room, turn.degrees);
  canvas.PopClip();
}

}  // namespace xl

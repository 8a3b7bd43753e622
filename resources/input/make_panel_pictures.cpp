// Draws the pictures of two live-input windows, each saying what its place is for:
//   PROGRAM/picture/input_help.bmp   the single-column list's button for its help and settings: a
//                                    white round button with a question mark, on the list's colour
//   PROGRAM/picture/simplelist.bmp   the simple drop-down list's illustration of its three sources
//                                    of values and the list they make in a cell
//
//   make_panel_pictures PROGRAM_FOLDER
#include <cmath>
#include <filesystem>
#include <string>

#include "resources/drawn_text.h"

namespace {

namespace pictures = qor::pictures;
using pictures::Rgb;

const Rgb kWhite{255, 255, 255}, kInk{40, 40, 40}, kGrid{200, 200, 200}, kFace{240, 240, 240};
const Rgb kListColour{20, 96, 114};  // the single-column list's background
const Rgb kAccent{18, 110, 200}, kChosen{51, 153, 255};

void Box(cairo_t* cr, double x, double y, double w, double h, Rgb fill, Rgb edge) {
  pictures::SetColour(cr, fill);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  pictures::SetColour(cr, edge);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
  cairo_stroke(cr);
}

// 25 x 25 pixels: the button's 380 x 380 twips at 96 DPI.
pictures::Bytes HelpButton() {
  constexpr int kSize = 25;
  return pictures::DrawnBitmap24(kSize, kSize, [](cairo_t* cr) {
    pictures::SetColour(cr, kListColour);
    cairo_paint(cr);
    pictures::SetColour(cr, kWhite);
    cairo_arc(cr, kSize / 2.0, kSize / 2.0, kSize / 2.0 - 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    pictures::CentredText(cr, "?", 17, kListColour, 0, 0, kSize, kSize, true);
  });
}

// One source of values: its number and name on a heading strip, and what it gives below it.
void Source(cairo_t* cr, double y, const std::string& heading, const std::string& example) {
  Box(cr, 10, y, 240, 22, Rgb{225, 236, 248}, kAccent);
  pictures::LeftText(cr, heading, 13, kAccent, 16, y, 230, 22, true);
  pictures::LeftText(cr, example, 12, kInk, 20, y + 24, 226, 20);
}

// 260 x 376 pixels: the panel's 3900 x 5640 twips at 96 DPI.
pictures::Bytes SimpleListIllustration() {
  constexpr int kWidth = 260, kHeight = 376;
  return pictures::DrawnBitmap24(kWidth, kHeight, [](cairo_t* cr) {
    Box(cr, 0, 0, kWidth, kHeight, kWhite, kGrid);
    pictures::CentredText(cr, "简单下拉列表的数据来源", 15, kInk, 0, 8, kWidth, 24, true);
    Source(cr, 44, "① 手动输入值或引用单元格值", "输入 甲,乙,丙 或选取一行、一列");
    Source(cr, 98, "② 自定义列表", "选取一个自定义序列");
    Source(cr, 152, "③ 单列录入基础数据", "选取一个字段名的数据");
    // The arrow down to the cell that gets the list.
    pictures::SetColour(cr, kAccent);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, kWidth / 2.0, 204);
    cairo_line_to(cr, kWidth / 2.0, 228);
    cairo_stroke(cr);
    cairo_move_to(cr, kWidth / 2.0 - 8, 226);
    cairo_line_to(cr, kWidth / 2.0 + 8, 226);
    cairo_line_to(cr, kWidth / 2.0, 236);
    cairo_close_path(cr);
    cairo_fill(cr);
    pictures::CentredText(cr, "作用区域的单元格", 12, kInk, 0, 238, kWidth, 20);
    // The cell with its drop-down button, and the list open under it.
    const double x = 60, y = 262, w = 140, row = 22;
    Box(cr, x, y, w, row, kWhite, kInk);
    pictures::LeftText(cr, "乙", 13, kInk, x + 6, y, w - row, row);
    Box(cr, x + w - row, y, row, row, kFace, kInk);
    pictures::SetColour(cr, kInk);
    cairo_move_to(cr, x + w - row + 6, y + 9);
    cairo_line_to(cr, x + w - 6, y + 9);
    cairo_line_to(cr, x + w - row / 2, y + 15);
    cairo_close_path(cr);
    cairo_fill(cr);
    const char* items[] = {"甲", "乙", "丙"};
    Box(cr, x, y + row + 2, w, 3 * row + 2, kWhite, kInk);
    for (int i = 0; i < 3; ++i) {
      const double top = y + row + 3 + i * row;
      if (i == 1) {
        pictures::SetColour(cr, kChosen);
        cairo_rectangle(cr, x + 1, top, w - 2, row);
        cairo_fill(cr);
      }
      pictures::LeftText(cr, items[i], 13, i == 1 ? kWhite : kInk, x + 6, top, w - 12, row);
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "picture";
  pictures::WriteFile(folder / "input_help.bmp", HelpButton());
  pictures::WriteFile(folder / "simplelist.bmp", SimpleListIllustration());
  return 0;
}

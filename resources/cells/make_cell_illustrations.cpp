// Draws the six illustrations of the same/different cells dialog, 311 x 241 pixels, 24 bits: a small
// sample table before (left) and after (right) the marking of one mode.
//   PROGRAM/picture/4011.bmp  by row, same values, with a title row
//   PROGRAM/picture/4012.bmp  by row, different values, with a title row
//   PROGRAM/picture/4013.bmp  by row, same values, without a title row
//   PROGRAM/picture/4014.bmp  by row, different values, without a title row
//   PROGRAM/picture/4015.bmp  by cell, same values
//   PROGRAM/picture/4016.bmp  by cell, different values
//
//   make_cell_illustrations PROGRAM_FOLDER
#include <filesystem>
#include <fstream>
#include <functional>

#include "resources/picture_bytes.h"

namespace {

namespace fs = std::filesystem;
using qor::pictures::Rgb;

constexpr int kWidth = 311, kHeight = 241;
constexpr int kRows = 6, kColumns = 3, kCell = 30, kTop = 40;
constexpr int kLeftTable = 10, kRightTable = 166;

// Which cells of the sample are marked: by row or by cell, same or different, with a title row.
bool Marked(int mode, int row, int column) {
  const bool byCell = mode >= 4;
  const bool same = mode % 2 == 0;
  const bool title = mode < 2;
  if (title && row == 0) return false;
  if (byCell) return ((row + column) % 3 == 0) == same;
  return (row % 2 == 1) == same;
}

Rgb Pixel(int mode, int x, int y) {
  const Rgb paper{255, 255, 255}, grid{150, 150, 150}, header{214, 230, 248}, mark{128, 255, 128};
  for (int table : {kLeftTable, kRightTable}) {
    const int tx = x - table, ty = y - kTop;
    if (tx < 0 || ty < 0 || tx > kColumns * kCell || ty > kRows * kCell) continue;
    if (tx % kCell == 0 || ty % kCell == 0) return grid;
    const int row = ty / kCell, column = tx / kCell;
    if (table == kRightTable && Marked(mode, row, column)) return mark;
    if (mode < 2 && row == 0) return header;
    return paper;
  }
  // The arrow between the tables.
  if (y >= 125 && y <= 135 && x >= 115 && x <= 150) return Rgb{90, 90, 90};
  return Rgb{240, 240, 240};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path folder = fs::path(argv[1]) / "picture";
  fs::create_directories(folder);
  for (int mode = 0; mode < 6; ++mode)
    std::ofstream(folder / (std::to_string(4011 + mode) + ".bmp"), std::ios::binary)
        << qor::pictures::Bitmap24(kWidth, kHeight, [mode](int x, int y) { return Pixel(mode, x, y); });
  return 0;
}

// Draws the layout illustrations of the dynamic drop-down list set-up, each a small sheet grid with
// the level cells of a record coloured (level 1 blue, level 2 green, then orange and violet):
//   PROGRAM/picture/movelist_mode_a_horizontal.bmp   two levels side by side in one row
//   PROGRAM/picture/movelist_mode_a_vertical.bmp     two levels one above the other
//   PROGRAM/picture/movelist_mode_b.bmp              up to five levels, one column each
//
//   make_list_pictures PROGRAM_FOLDER
#include <filesystem>
#include <fstream>

#include "resources/picture_bytes.h"

namespace {

namespace fs = std::filesystem;
using qor::pictures::Rgb;

// 220 x 227 pixels (3300 x 3400 twips at 96 DPI): a grid of 8 columns and 11 rows.
constexpr int kWidth = 220, kHeight = 227, kCellWidth = 27, kCellHeight = 20;

constexpr Rgb kWhite{255, 255, 255}, kGridLine{200, 200, 200}, kHeading{230, 230, 230};
constexpr Rgb kLevels[] = {{180, 210, 245}, {190, 230, 190}, {250, 215, 170}, {215, 195, 240}};

// The level (from 1) of a cell of the grid, 0 for none; row and column count from 0, row 0 is the
// heading.
using LevelOf = int (*)(int row, int column);

void Draw(const fs::path& file, LevelOf levelOf) {
  const qor::pictures::Bytes bitmap = qor::pictures::Bitmap24(kWidth, kHeight, [&](int x, int y) {
    if (x % kCellWidth == 0 || y % kCellHeight == 0) return kGridLine;
    const int row = y / kCellHeight, column = x / kCellWidth;
    if (row == 0) return kHeading;
    const int level = levelOf(row, column);
    return level > 0 ? kLevels[level - 1] : kWhite;
  });
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bitmap;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path folder = fs::path(argv[1]) / "picture";
  Draw(folder / "movelist_mode_a_horizontal.bmp", [](int row, int column) {
    return row >= 2 && row <= 9 && (column == 1 || column == 2) ? column : 0;
  });
  Draw(folder / "movelist_mode_a_vertical.bmp", [](int row, int column) {
    return (row == 2 || row == 3) && column >= 1 && column <= 6 ? row - 1 : 0;
  });
  Draw(folder / "movelist_mode_b.bmp", [](int row, int column) {
    return row >= 2 && row <= 9 && column >= 1 && column <= 4 ? column : 0;
  });
  return 0;
}

// Draws the kanban board's pictures:
//   PROGRAM/picture/kanban_logo.bmp         the default LOGO, 32 x 32 pixels (480 x 480 twips): a
//                                           board of three columns of cards on a blue tile
//   PROGRAM/picture/kanban_background.bmp   the work-area window's background, pale blue, 48 x 48
//                                           pixels: the whole client area round the default LOGO
//   PROGRAM/picture/kanban_tray.ico         the notification-area icon, 16 x 16 with transparency
//
//   make_kanban_pictures PROGRAM_FOLDER
#include <filesystem>

#include "resources/picture_bytes.h"

namespace {

namespace fs = std::filesystem;
using qor::pictures::Bitmap24;
using qor::pictures::Bytes;
using qor::pictures::Rgb;
using qor::pictures::WriteFile;

constexpr Rgb kTile{40, 110, 200}, kCard{255, 255, 255}, kPale{225, 236, 250};

// A board of n x n pixels: three columns of cards on the tile.
Rgb Board(int x, int y, int n) {
  const int column = n / 3, inset = n / 16 + 1;
  const int cx = x % column;
  const bool inCard = cx >= inset && cx < column - inset && y >= inset * 2 && y < n - inset * 2 && (y / (n / 4)) % 2 == 0;
  return inCard ? kCard : kTile;
}

// A 32-bit icon of one n x n image, its corners transparent.
Bytes Icon(int n) {
  return qor::pictures::IconFile32(
      1, n, [n](int x, int y) { return Board(x, y, n); },
      [n](int x, int y) { return (x == 0 || x == n - 1) && (y == 0 || y == n - 1); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path folder = fs::path(argv[1]) / "picture";
  WriteFile(folder / "kanban_logo.bmp", Bitmap24(32, 32, [](int x, int y) { return Board(x, y, 32); }));
  WriteFile(folder / "kanban_background.bmp", Bitmap24(48, 48, [](int, int) { return kPale; }));
  WriteFile(folder / "kanban_tray.ico", Icon(16));
  return 0;
}

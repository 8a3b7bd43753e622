// Draws the tab pictures of the template fill's dialog and the pointer of its tabs:
//   PROGRAM/picture/tab_normal.bmp     a tab at rest: light grey with a darker edge
//   PROGRAM/picture/tab_hover.bmp      the tab under the mouse: pale blue
//   PROGRAM/picture/tab_selected.bmp   the chosen tab: white with a blue bar on its left
//   PROGRAM/picture/tab_pointer.cur    a 32 x 32 hand-like arrow pointer
//
//   make_tab_pictures PROGRAM_FOLDER
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "resources/picture_bytes.h"

namespace {

namespace fs = std::filesystem;
using qor::pictures::Bytes;
using qor::pictures::Rgb;
using qor::pictures::WriteFile;

// 200 x 27 pixels (3000 x 400 twips at 96 DPI).
constexpr int kWidth = 200, kHeight = 27;

Bytes Bitmap(const std::function<Rgb(int x, int y)>& pixel) { return qor::pictures::Bitmap24(kWidth, kHeight, pixel); }

bool Edge(int x, int y) { return x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1; }

// A 32 x 32 cursor: an arrow outlined in black, filled white, hot spot at its tip.
Bytes Pointer() {
  constexpr int n = 32;
  auto inside = [](int x, int y) { return y < 20 && x <= y / 2 + 1 && x >= 0; };
  auto outline = [&](int x, int y) {
    return inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
  };
  return qor::pictures::IconFile32(
      2, n,
      [&](int x, int y) {
        const std::uint8_t v = outline(x, y) ? 0 : 255;
        return Rgb{v, v, v};
      },
      [&](int x, int y) { return !inside(x, y); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path folder = fs::path(argv[1]) / "picture";
  WriteFile(folder / "tab_normal.bmp", Bitmap([](int x, int y) {
          return Edge(x, y) ? Rgb{160, 160, 160} : Rgb{228, 228, 228};
        }));
  WriteFile(folder / "tab_hover.bmp", Bitmap([](int x, int y) {
          return Edge(x, y) ? Rgb{120, 160, 210} : Rgb{214, 230, 248};
        }));
  WriteFile(folder / "tab_selected.bmp", Bitmap([](int x, int y) {
          if (x < 4) return Rgb{40, 110, 200};
          return Edge(x, y) ? Rgb{160, 160, 160} : Rgb{255, 255, 255};
        }));
  WriteFile(folder / "tab_pointer.cur", Pointer());
  return 0;
}

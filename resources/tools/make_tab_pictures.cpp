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
using qor::pictures::Put16;
using qor::pictures::Put32;
using qor::pictures::Rgb;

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
  Bytes image;
  Put32(image, 40);
  Put32(image, n);
  Put32(image, n * 2);
  Put16(image, 1);
  Put16(image, 32);
  Put32(image, 0);
  Put32(image, n * n * 4 + n * 4);
  for (int i = 0; i < 4; ++i) Put32(image, 0);
  for (int y = n - 1; y >= 0; --y)
    for (int x = 0; x < n; ++x) {
      const bool in = inside(x, y);
      const std::uint8_t v = outline(x, y) ? 0 : 255;
      image += static_cast<char>(v);
      image += static_cast<char>(v);
      image += static_cast<char>(v);
      image += static_cast<char>(in ? 255 : 0);
    }
  for (int y = n - 1; y >= 0; --y) {  // AND mask: 1 where transparent
    std::uint32_t row = 0;
    for (int x = 0; x < n; ++x)
      if (!inside(x, y)) row |= 1u << (31 - x);
    image += static_cast<char>(row >> 24);
    image += static_cast<char>(row >> 16);
    image += static_cast<char>(row >> 8);
    image += static_cast<char>(row);
  }
  Bytes b;
  Put16(b, 0);
  Put16(b, 2);  // a cursor
  Put16(b, 1);
  b += static_cast<char>(n);
  b += static_cast<char>(n);
  b += '\0';
  b += '\0';
  Put16(b, 0);  // hot spot x
  Put16(b, 0);  // hot spot y
  Put32(b, static_cast<std::uint32_t>(image.size()));
  Put32(b, 22);
  return b + image;
}

void Write(const fs::path& file, const Bytes& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path folder = fs::path(argv[1]) / "picture";
  Write(folder / "tab_normal.bmp", Bitmap([](int x, int y) {
          return Edge(x, y) ? Rgb{160, 160, 160} : Rgb{228, 228, 228};
        }));
  Write(folder / "tab_hover.bmp", Bitmap([](int x, int y) {
          return Edge(x, y) ? Rgb{120, 160, 210} : Rgb{214, 230, 248};
        }));
  Write(folder / "tab_selected.bmp", Bitmap([](int x, int y) {
          if (x < 4) return Rgb{40, 110, 200};
          return Edge(x, y) ? Rgb{160, 160, 160} : Rgb{255, 255, 255};
        }));
  Write(folder / "tab_pointer.cur", Pointer());
  return 0;
}

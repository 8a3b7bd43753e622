// Draws the icon of the add-to-favourites window: a gold star over a folder, on the window's
// button-face colour.
//   PROGRAM/picture/favorites.bmp
//
//   make_favorites_icon PROGRAM_FOLDER
#include <cmath>
#include <filesystem>

#include "resources/drawn_text.h"

namespace {

namespace pictures = qor::pictures;
using pictures::Rgb;

// 32 x 32 pixels: the icon's 480 x 480 twips at 96 DPI.
constexpr int kSize = 32;

pictures::Bytes FavouritesIcon() {
  return pictures::DrawnBitmap24(kSize, kSize, [](cairo_t* cr) {
    pictures::SetColour(cr, Rgb{240, 240, 240});
    cairo_paint(cr);
    // The folder: its tab, then its body.
    pictures::SetColour(cr, Rgb{232, 180, 60});
    cairo_rectangle(cr, 2, 8, 11, 4);
    cairo_fill(cr);
    pictures::SetColour(cr, Rgb{245, 200, 90});
    cairo_rectangle(cr, 2, 11, 26, 18);
    cairo_fill(cr);
    pictures::SetColour(cr, Rgb{190, 140, 40});
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 2.5, 11.5, 25, 17);
    cairo_stroke(cr);
    // The star, five points round (21, 12).
    const double cx = 21, cy = 12, outer = 10, inner = 4.2;
    for (int i = 0; i < 10; ++i) {
      const double r = i % 2 == 0 ? outer : inner, a = -M_PI / 2 + i * M_PI / 5;
      (i == 0 ? cairo_move_to : cairo_line_to)(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    pictures::SetColour(cr, Rgb{255, 200, 0});
    cairo_fill_preserve(cr);
    pictures::SetColour(cr, Rgb{200, 110, 0});
    cairo_stroke(cr);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  pictures::WriteFile(std::filesystem::path(argv[1]) / "picture" / "favorites.bmp", FavouritesIcon());
  return 0;
}

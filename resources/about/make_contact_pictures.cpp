// Draws the three pictures of the contact windows (add-in and set-up program), placeholders for
// the maker's own: each a square tile in the manner of a scan code, three corner marks and a
// pattern of dots around a white middle that names what it stands for.
//   PROGRAM/picture/contact_wechat.bmp    beside the custom-development contact (微信)
//   PROGRAM/picture/contact_qqgroup.bmp   beside the technical support (QQ群)
//   PROGRAM/picture/contact_articles.bmp  beside the product text (公众号)
//
//   make_contact_pictures PROGRAM_FOLDER
#include <filesystem>
#include <string>

#include "resources/drawn_text.h"

namespace {

namespace pictures = qor::pictures;
using pictures::Rgb;

// 112 x 112 pixels: the windows' 1680 x 1680 twips at 96 DPI.
constexpr int kSize = 112;
constexpr int kModule = 4;  // a dot of the pattern
const Rgb kInk{30, 30, 30};
const Rgb kPaper{255, 255, 255};

void Square(cairo_t* cr, double x, double y, double side, Rgb colour) {
  pictures::SetColour(cr, colour);
  cairo_rectangle(cr, x, y, side, side);
  cairo_fill(cr);
}

// A corner mark: a dark ring round a dark square, seven dots across.
void CornerMark(cairo_t* cr, double x, double y) {
  Square(cr, x, y, 7 * kModule, kInk);
  Square(cr, x + kModule, y + kModule, 5 * kModule, kPaper);
  Square(cr, x + 2 * kModule, y + 2 * kModule, 3 * kModule, kInk);
}

pictures::Bytes Tile(const std::string& caption, Rgb accent, unsigned seed) {
  return pictures::DrawnBitmap24(kSize, kSize, [&](cairo_t* cr) {
    Square(cr, 0, 0, kSize, kPaper);
    const int margin = 8, cells = (kSize - 2 * margin) / kModule;
    // The dots: a fixed pseudo-random pattern of the seed, away from the corner marks.
    unsigned state = seed;
    for (int row = 0; row < cells; ++row)
      for (int column = 0; column < cells; ++column) {
        state = state * 1103515245u + 12345u;
        const bool inMark = (row < 8 && column < 8) || (row < 8 && column >= cells - 8) || (row >= cells - 8 && column < 8);
        if (!inMark && ((state >> 16) & 1))
          Square(cr, margin + column * kModule, margin + row * kModule, kModule, kInk);
      }
    CornerMark(cr, margin, margin);
    CornerMark(cr, kSize - margin - 7 * kModule, margin);
    CornerMark(cr, margin, kSize - margin - 7 * kModule);
    // The white middle with its name.
    const double middle = 52;
    Square(cr, (kSize - middle) / 2, (kSize - middle) / 2, middle, kPaper);
    pictures::SetColour(cr, accent);
    cairo_rectangle(cr, (kSize - middle) / 2 + 2, (kSize - middle) / 2 + 2, middle - 4, middle - 4);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    pictures::CentredText(cr, caption, caption.size() > 6 ? 13 : 15, accent, (kSize - middle) / 2, (kSize - middle) / 2,
                          middle, middle, true);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "picture";
  pictures::WriteFile(folder / "contact_wechat.bmp", Tile("微信", Rgb{26, 150, 60}, 7));
  pictures::WriteFile(folder / "contact_qqgroup.bmp", Tile("QQ群", Rgb{18, 110, 200}, 11));
  pictures::WriteFile(folder / "contact_articles.bmp", Tile("公众号", Rgb{200, 90, 20}, 13));
  return 0;
}

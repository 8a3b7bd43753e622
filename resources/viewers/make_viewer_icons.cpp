// Draws the caption icons of the two record-file viewers, on the window's button-face colour:
//   PROGRAM/picture/picture_viewer.bmp  a framed landscape (sky, sun, hills), for 图片浏览
//   PROGRAM/picture/pdf_viewer.bmp      a page with a folded corner and a red "PDF" band, for PDF浏览
//
//   make_viewer_icons PROGRAM_FOLDER
#include <cmath>
#include <filesystem>

#include "resources/drawn_text.h"

namespace {

namespace pictures = qor::pictures;
using pictures::Rgb;

// 32 x 32 pixels: an icon's 480 x 480 twips at 96 DPI.
constexpr int kSize = 32;
constexpr Rgb kButtonFace{240, 240, 240};

pictures::Bytes PictureViewerIcon() {
  return pictures::DrawnBitmap24(kSize, kSize, [](cairo_t* cr) {
    pictures::SetColour(cr, kButtonFace);
    cairo_paint(cr);
    // The frame and its sky.
    pictures::SetColour(cr, Rgb{120, 170, 230});
    cairo_rectangle(cr, 3, 5, 26, 22);
    cairo_fill(cr);
    // The sun.
    pictures::SetColour(cr, Rgb{255, 210, 40});
    cairo_arc(cr, 22, 11, 3.5, 0, 2 * M_PI);
    cairo_fill(cr);
    // Two hills.
    pictures::SetColour(cr, Rgb{70, 150, 70});
    cairo_move_to(cr, 3, 27);
    cairo_line_to(cr, 12, 14);
    cairo_line_to(cr, 19, 22);
    cairo_line_to(cr, 23, 18);
    cairo_line_to(cr, 29, 27);
    cairo_close_path(cr);
    cairo_fill(cr);
    pictures::SetColour(cr, Rgb{80, 80, 80});
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 2.5, 4.5, 27, 23);
    cairo_stroke(cr);
  });
}

pictures::Bytes PdfViewerIcon() {
  return pictures::DrawnBitmap24(kSize, kSize, [](cairo_t* cr) {
    pictures::SetColour(cr, kButtonFace);
    cairo_paint(cr);
    // The page with its upper right corner folded.
    cairo_move_to(cr, 6.5, 2.5);
    cairo_line_to(cr, 20.5, 2.5);
    cairo_line_to(cr, 26.5, 8.5);
    cairo_line_to(cr, 26.5, 29.5);
    cairo_line_to(cr, 6.5, 29.5);
    cairo_close_path(cr);
    pictures::SetColour(cr, Rgb{255, 255, 255});
    cairo_fill_preserve(cr);
    pictures::SetColour(cr, Rgb{110, 110, 110});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 20.5, 2.5);
    cairo_line_to(cr, 20.5, 8.5);
    cairo_line_to(cr, 26.5, 8.5);
    cairo_stroke(cr);
    // The band with its name.
    pictures::SetColour(cr, Rgb{200, 30, 30});
    cairo_rectangle(cr, 3, 15, 20, 10);
    cairo_fill(cr);
    pictures::CentredText(cr, "PDF", 8, Rgb{255, 255, 255}, 3, 15, 20, 10, true);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path pictureFolder = std::filesystem::path(argv[1]) / "picture";
  pictures::WriteFile(pictureFolder / "picture_viewer.bmp", PictureViewerIcon());
  pictures::WriteFile(pictureFolder / "pdf_viewer.bmp", PdfViewerIcon());
  return 0;
}

// Drawn pages and pictures as grey pixels, for tests that look at where ink lies: a PDF page is
// rasterised by poppler's pdftoppm at 72 DPI, so that a pixel is a point of the page.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_output.h"

namespace qortest {

// A box of a page or picture in points: [x1, x2) × [y1, y2).
struct PointBox {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct GreyPixels {
  long width = 0, height = 0;
  double perPoint = 1;  // pixels a point
  std::vector<unsigned char> grey;  // rows top down, 0 black to 255 white

  // The pixels of the box (given in points) darker than text's ink threshold: black and dark text
  // counts, the light grey of gridlines and the pale fills do not. The box's edge pixels are left
  // out, so that a text cut at a cell's edge does not count in the cell beside it.
  long InkIn(const PointBox& box) const {
    const long c1 = std::max(0L, static_cast<long>(std::ceil(box.x1 * perPoint)) + 1);
    const long c2 = std::min(width, static_cast<long>(std::floor(box.x2 * perPoint)) - 1);
    const long r1 = std::max(0L, static_cast<long>(std::ceil(box.y1 * perPoint)) + 1);
    const long r2 = std::min(height, static_cast<long>(std::floor(box.y2 * perPoint)) - 1);
    long ink = 0;
    for (long r = r1; r < r2; ++r)
      for (long c = c1; c < c2; ++c) ink += grey[static_cast<std::size_t>(r * width + c)] < 128;
    return ink;
  }
};

// A page of a PDF file (counted from 1) at 72 DPI; empty when it cannot be read.
inline GreyPixels PdfPagePixels(const std::filesystem::path& pdf, int page = 1) {
  const std::string n = std::to_string(page);
  const std::string pgm = CommandOutput("pdftoppm -f " + n + " -l " + n + " -r 72 -gray '" + pdf.string() + "'");
  GreyPixels pixels;
  std::istringstream in(pgm);
  std::string magic;
  int maximum = 0;
  if (!(in >> magic >> pixels.width >> pixels.height >> maximum) || magic != "P5" || maximum != 255) return {};
  in.get();  // the one blank before the pixels
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  const std::size_t size = static_cast<std::size_t>(pixels.width * pixels.height);
  if (pgm.size() < start + size) return {};
  pixels.grey.assign(pgm.begin() + static_cast<std::ptrdiff_t>(start),
                     pgm.begin() + static_cast<std::ptrdiff_t>(start + size));
  return pixels;
}

}  // namespace qortest

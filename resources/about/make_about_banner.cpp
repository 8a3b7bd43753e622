// Draws the banner of the about windows (add-in and set-up program):
//   PROGRAM/picture/about_banner.bmp   a deep blue band, darker towards its lower edge and lighter
//                                      towards its right, with a thin light rule along the bottom;
//                                      dark enough everywhere for the white product name over it
//
//   make_about_banner PROGRAM_FOLDER
#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "resources/picture_bytes.h"

namespace {

using qor::pictures::Rgb;

// 476 x 65 pixels: the banner's 7140 x 975 twips at 96 DPI (the wider of the two windows); the
// windows stretch it to their own width.
constexpr int kWidth = 476, kHeight = 65;

std::uint8_t Mix(int from, int to, double t) { return static_cast<std::uint8_t>(from + (to - from) * t + 0.5); }

Rgb BannerPixel(int x, int y) {
  if (y == kHeight - 2) return Rgb{70, 110, 170};  // the rule, one line above the edge
  const double across = static_cast<double>(x) / (kWidth - 1);
  const double down = static_cast<double>(y) / (kHeight - 1);
  const double t = std::clamp(0.75 * across + 0.25 * (1 - down), 0.0, 1.0);
  return Rgb{Mix(12, 28, t), Mix(30, 62, t), Mix(70, 118, t)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  qor::pictures::WriteFile(std::filesystem::path(argv[1]) / "picture" / "about_banner.bmp",
                           qor::pictures::Bitmap24(kWidth, kHeight, BannerPixel));
  return 0;
}

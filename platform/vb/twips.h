// Twips, the unit of form positions and sizes: 1440 per inch, 15 per pixel at 96 DPI.
#pragma once

namespace vb {

inline constexpr int TwipsPerPixel = 15;

constexpr long PixelsToTwips(long pixels) { return pixels * TwipsPerPixel; }
// Whole pixels, rounded to the nearest.
constexpr long TwipsToPixels(long twips) {
  return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                    : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}
// Points (1/72 inch) are 20 twips.
constexpr double TwipsToPoints(double twips) { return twips / 20.0; }
constexpr double PointsToTwips(double points) { return points * 20.0; }

}  // namespace vb

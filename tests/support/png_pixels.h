// A PNG picture's pixels as the tests look at them: colours as 0xRRGGBB, where ink lies in a box,
// and how well the most distinct pixel of a box reads on a colour; a picture of one colour made.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace qortest {

// Writes a PNG picture of one colour (0xRRGGBB) of width × height pixels.
inline void WriteOneColourPng(const std::filesystem::path& file, int width, int height, unsigned colour = 0x3366CC) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
}

class Png {
 public:
  explicit Png(const std::filesystem::path& file) : surface_(cairo_image_surface_create_from_png(file.c_str())) {
    cairo_surface_flush(surface_);
  }
  ~Png() { cairo_surface_destroy(surface_); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  bool Ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }
  unsigned At(long x, long y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  }
  // Dark as text is: each channel below limit.
  static bool Dark(unsigned p, unsigned limit = 110) {
    return ((p >> 16) & 0xFF) < limit && ((p >> 8) & 0xFF) < limit && (p & 0xFF) < limit;
  }
  // Pixels of the box (clipped to the picture) for which test holds.
  template <class Test>
  long CountIn(long x, long y, long w, long h, Test&& test) const {
    long n = 0;
    for (long r = std::max(0L, y); r < std::min<long>(Height(), y + h); ++r)
      for (long c = std::max(0L, x); c < std::min<long>(Width(), x + w); ++c) n += test(At(c, r)) ? 1 : 0;
    return n;
  }
  // Pixels dark as text is inside the box, its one-pixel edge left out.
  long DarkIn(long x, long y, long w, long h, unsigned limit = 110) const {
    return CountIn(x + 1, y + 1, w - 2, h - 2, [limit](unsigned p) { return Dark(p, limit); });
  }
  // Pixels of exactly the colour in the box [x, x + w) × [y, y + h).
  long CountOf(unsigned rgb, long x, long y, long w, long h) const {
    return CountIn(x, y, w, h, [rgb](unsigned p) { return p == rgb; });
  }
  // The lowest row of the box [x, x + w) × [y, y + h) holding a dark pixel, from the box's top; -1
  // when none does.
  long LowestDarkRow(long x, long y, long w, long h, unsigned limit = 110) const {
    for (long r = std::min<long>(Height(), y + h) - 1; r >= std::max(0L, y); --r)
      for (long c = std::max(0L, x); c < std::min<long>(Width(), x + w); ++c)
        if (Dark(At(c, r), limit)) return r - y;
    return -1;
  }
  // The longest run of pixels in a row of the box that differ from the colour at its top left corner.
  long LongestRunIn(long x, long y, long w, long h) const {
    const unsigned back = At(x, y);
    long longest = 0;
    for (long r = y; r < std::min<long>(Height(), y + h); ++r)
      for (long c = x, run = 0; c < std::min<long>(Width(), x + w); ++c) {
        run = At(c, r) != back ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    return longest;
  }
  // The pixels of a box, row by row.
  std::vector<unsigned> Box(long x, long y, long w, long h) const {
    std::vector<unsigned> out;
    for (long r = y; r < y + h; ++r)
      for (long c = x; c < x + w; ++c) out.push_back(At(c, r));
    return out;
  }
  // The best contrast ratio (1 to 21) of a pixel of the box against the colour 0xRRGGBB: how well
  // the text drawn there reads on it.
  double BestContrastIn(long x, long y, long w, long h, unsigned back) const {
    double best = 1;
    CountIn(x, y, w, h, [&](unsigned p) {
      best = std::max(best, ContrastRatio(p, back));
      return false;
    });
    return best;
  }

  // The relative luminance of 0xRRGGBB (sRGB), 0 black to 1 white, and the contrast ratio of two
  // colours, as the accessibility rules of the web measure them.
  static double Luminance(unsigned rgb) {
    auto channel = [](unsigned v) {
      const double c = v / 255.0;
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
  }
  static double ContrastRatio(unsigned a, unsigned b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  }

 private:
  cairo_surface_t* surface_;
};

}  // namespace qortest

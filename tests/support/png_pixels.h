// A window's snapshot as pixels, for tests that look at where ink lies in it.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace qortest {

// A PNG's pixels as 0xRRGGBB.
class Png {
 public:
  explicit Png(const std::filesystem::path& file) : surface_(cairo_image_surface_create_from_png(file.c_str())) {}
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
  // Pixels dark as text is inside the box, its one-pixel edge left out.
  long DarkIn(long x, long y, long w, long h, unsigned limit = 110) const {
    long dark = 0;
    for (long r = std::max(0L, y + 1); r < std::min<long>(Height(), y + h - 1); ++r)
      for (long c = std::max(0L, x + 1); c < std::min<long>(Width(), x + w - 1); ++c) dark += Dark(At(c, r), limit);
    return dark;
  }
  // Pixels of exactly the colour in the box [x, x + w) × [y, y + h).
  long CountOf(unsigned rgb, long x, long y, long w, long h) const {
    long n = 0;
    for (long r = std::max(0L, y); r < std::min<long>(Height(), y + h); ++r)
      for (long c = std::max(0L, x); c < std::min<long>(Width(), x + w); ++c) n += At(c, r) == rgb;
    return n;
  }
  // The lowest row of the box [x, x + w) × [y, y + h) holding a dark pixel, from the box's top; -1
  // when none does.
  long LowestDarkRow(long x, long y, long w, long h, unsigned limit = 110) const {
    for (long r = std::min<long>(Height(), y + h) - 1; r >= std::max(0L, y); --r)
      for (long c = std::max(0L, x); c < std::min<long>(Width(), x + w); ++c)
        if (Dark(At(c, r), limit)) return r - y;
    return -1;
  }
  // The pixels of a box, row by row.
  std::vector<unsigned> Box(long x, long y, long w, long h) const {
    std::vector<unsigned> out;
    for (long r = y; r < y + h; ++r)
      for (long c = x; c < x + w; ++c) out.push_back(At(c, r));
    return out;
  }

 private:
  cairo_surface_t* surface_;
};

}  // namespace qortest

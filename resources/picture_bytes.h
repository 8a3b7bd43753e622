// What the build tools that draw pictures share: little-endian fields of bitmap and icon headers
// and a colour of three bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qor::pictures {

using Bytes = std::string;

inline void Put16(Bytes& b, unsigned v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

struct Rgb {
  std::uint8_t r, g, b;
};

// The file and info headers of an uncompressed 24-bit bitmap of w x h pixels whose rows of
// `rowBytes` follow bottom row first; `pixelsPerMetre` 0 leaves the resolution unsaid.
inline Bytes Bitmap24Header(int w, int h, int rowBytes, std::uint32_t pixelsPerMetre = 0) {
  Bytes b = "BM";
  Put32(b, 54 + rowBytes * h);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, w);
  Put32(b, h);
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, rowBytes * h);
  Put32(b, pixelsPerMetre);
  Put32(b, pixelsPerMetre);
  Put32(b, 0);
  Put32(b, 0);
  return b;
}

// A whole uncompressed 24-bit bitmap of w x h pixels at 96 DPI; pixel(x, y) counts from the top-left
// corner.
inline Bytes Bitmap24(int w, int h, const std::function<Rgb(int x, int y)>& pixel) {
  const int stride = (w * 3 + 3) / 4 * 4;
  Bytes b = Bitmap24Header(w, h, stride, 3780);  // 96 DPI
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgb c = pixel(x, y);
      b += static_cast<char>(c.b);
      b += static_cast<char>(c.g);
      b += static_cast<char>(c.r);
    }
    b.append(stride - w * 3, '\0');
  }
  return b;
}

}  // namespace qor::pictures

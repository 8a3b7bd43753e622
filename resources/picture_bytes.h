// What the build tools that draw pictures share: little-endian fields of bitmap and icon headers
// and a colour of three bytes.
#pragma once

#include <cstdint>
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

}  // namespace qor::pictures

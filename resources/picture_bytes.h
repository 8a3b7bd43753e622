// What the build tools that draw pictures share: little-endian fields of bitmap and icon headers
// and a colour of three bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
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

// A square icon or cursor file of one n x n image of 32 bits a pixel (n at most 32): pixel(x, y)
// counts from the top-left corner, clear(x, y) marks the pixels that stay transparent. A cursor
// (type 2) carries its hot spot where an icon (type 1) carries its planes and bit count.
inline Bytes IconFile32(int type, int n, const std::function<Rgb(int x, int y)>& pixel,
                        const std::function<bool(int x, int y)>& clear, int hotX = 0, int hotY = 0) {
  Bytes image;
  Put32(image, 40);
  Put32(image, n);
  Put32(image, n * 2);
  Put16(image, 1);
  Put16(image, 32);
  Put32(image, 0);
  Put32(image, n * n * 4 + n * 4);
  for (int i = 0; i < 4; ++i) Put32(image, 0);
  for (int y = n - 1; y >= 0; --y)
    for (int x = 0; x < n; ++x) {
      const Rgb c = pixel(x, y);
      image += static_cast<char>(c.b);
      image += static_cast<char>(c.g);
      image += static_cast<char>(c.r);
      image += static_cast<char>(clear(x, y) ? 0 : 255);
    }
  for (int y = n - 1; y >= 0; --y) {  // AND mask: 1 where transparent, rows of 32 bits
    std::uint32_t row = 0;
    for (int x = 0; x < n; ++x)
      if (clear(x, y)) row |= 1u << (31 - x);
    image += static_cast<char>(row >> 24);
    image += static_cast<char>(row >> 16);
    image += static_cast<char>(row >> 8);
    image += static_cast<char>(row);
  }
  Bytes b;
  Put16(b, 0);
  Put16(b, static_cast<unsigned>(type));
  Put16(b, 1);
  b += static_cast<char>(n);
  b += static_cast<char>(n);
  b += '\0';
  b += '\0';
  Put16(b, static_cast<unsigned>(type == 2 ? hotX : 1));
  Put16(b, static_cast<unsigned>(type == 2 ? hotY : 32));
  Put32(b, static_cast<std::uint32_t>(image.size()));
  Put32(b, 22);
  return b + image;
}

// Writes a drawn picture, its folder made first.
inline void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace qor::pictures

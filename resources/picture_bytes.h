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

}  // namespace qor::pictures

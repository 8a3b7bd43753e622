// Colours as VB keeps them: a Long with red in the low byte, then green, then blue.
#pragma once

namespace vb {

// RGB(r, g, b) = r + 256·g + 65536·b; each part is clipped to 0…255 as VB does.
constexpr long RGB(int r, int g, int b) {
  auto clip = [](int x) { return x < 0 ? 0 : (x > 255 ? 255 : x); };
  return static_cast<long>(clip(r)) + 256L * clip(g) + 65536L * clip(b);
}

struct RgbParts {
  int r = 0, g = 0, b = 0;
  bool operator==(const RgbParts&) const = default;
};

constexpr int RedOf(long color) { return static_cast<int>(color & 0xFF); }
constexpr int GreenOf(long color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int BlueOf(long color) { return static_cast<int>((color >> 16) & 0xFF); }
constexpr RgbParts SplitRGB(long color) { return {RedOf(color), GreenOf(color), BlueOf(color)}; }

// VB's colour constants.
inline constexpr long vbBlack = 0x000000;
inline constexpr long vbRed = 0x0000FF;
inline constexpr long vbGreen = 0x00FF00;
inline constexpr long vbYellow = 0x00FFFF;
inline constexpr long vbBlue = 0xFF0000;
inline constexpr long vbMagenta = 0xFF00FF;
inline constexpr long vbCyan = 0xFFFF00;
inline constexpr long vbWhite = 0xFFFFFF;

}  // namespace vb

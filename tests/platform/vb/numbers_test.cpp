/*
 * Checks rounding, number texts, colour values and twip conversions, mostly at negative values,
 * halves and clipped input, where VB's rules differ from plain C++ arithmetic.
 */
#include "platform/vb/numbers.h"

#include <gtest/gtest.h>

#include "platform/vb/color.h"
#include "platform/vb/errors.h"
#include "platform/vb/twips.h"

namespace {

// Int goes down to the lower whole number and Fix goes towards zero, so they differ only below
// zero.
TEST(Numbers, WholeParts) {
  EXPECT_EQ(vb::Int(-2.5), -3);
  EXPECT_EQ(vb::Fix(-2.5), -2);
  EXPECT_EQ(vb::Int(2.9), 2);
  // The fractional part v - Int(v) of a negative number counts up from the lower whole number.
  EXPECT_DOUBLE_EQ(-0.125 - vb::Int(-0.125), 0.875);
}

// A half is judged on the decimal digits: 2.675 goes to the even 2.68 although its binary value
// lies just below the half.
TEST(Numbers, RoundHalvesToEven) {
  const struct {
    double x;
    int decimals;
    double rounded;
  } cases[] = {{2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {0.125, 2, 0.12}, {0.135, 2, 0.14},
               {1.23456, 3, 1.235}, {2.675, 2, 2.68}, {12.3, 0, 12}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Round(c.x, c.decimals), c.rounded) << c.x;
  EXPECT_THROW(vb::Round(1, -1), vb::RuntimeError);
}

TEST(Numbers, HexOctSign) {
  EXPECT_EQ(vb::Hex(255), "FF");
  // Negative numbers show their 32-bit two's complement.
  EXPECT_EQ(vb::Hex(-1), "FFFFFFFF");
  EXPECT_EQ(vb::Hex(16711680), "FF0000");
  EXPECT_EQ(vb::Oct(8), "10");
  EXPECT_EQ(vb::Sgn(-3), -1);
  EXPECT_EQ(vb::Sgn(0), 0);
}

TEST(Colors, RgbLongsAndTheirParts) {
  EXPECT_EQ(vb::RGB(255, 0, 0), 255);
  // Red is the lowest byte, so green counts 256 times: 192 * 256 = 49152.
  EXPECT_EQ(vb::RGB(0, 192, 0), 49152);
  EXPECT_EQ(vb::RGB(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
  EXPECT_EQ(vb::RGB(300, -5, 0), 255);  // parts are clipped to 0…255
  EXPECT_EQ(vb::SplitRGB(vb::RGB(12, 34, 56)), (vb::RgbParts{12, 34, 56}));
  EXPECT_EQ(vb::BlueOf(vb::vbBlue), 255);
}

TEST(Twips, PixelsAndPoints) {
  EXPECT_EQ(vb::PixelsToTwips(100), 1500);
  EXPECT_EQ(vb::TwipsToPixels(7680), 512);
  EXPECT_EQ(vb::TwipsToPixels(22), 1);
  // Cut towards zero: -22 / 15 is about -1.47, and rounding down would give -2.
  EXPECT_EQ(vb::TwipsToPixels(-22), -1);
  EXPECT_DOUBLE_EQ(vb::TwipsToPoints(240), 12);
}

}  // namespace

#include "platform/vb/variant.h"

#include <gtest/gtest.h>

#include "platform/vb/cp936.h"

namespace {

TEST(Variant, TwoDimensionalArraysKeepTheirBounds) {
  vb::Array a(1, 3, 0, 1);
  a(3, 1) = vb::Variant("x");
  EXPECT_EQ(a.LBound(1), 1);
  EXPECT_EQ(a.UBound(2), 1);
  EXPECT_EQ(a(3, 1).AsString(), "x");
  EXPECT_TRUE(a(1, 0).IsEmpty());
  a.RedimPreserveLast(2);
  EXPECT_EQ(a(3, 1).AsString(), "x");
  EXPECT_THROW(a(4, 0), std::out_of_range);
}

TEST(Cp936, ChineseTextHasItsGbkBytes) {
  EXPECT_EQ(vb::ToCp936("中"), std::string("\xD6\xD0"));
  EXPECT_EQ(vb::FromCp936("\xD6\xD0"), "中");
  EXPECT_EQ(vb::ToCp936("a\xF0\x9F\x98\x80" "b"), "a?b");  // an emoji has no GBK code
  // A byte that starts no character, or a character cut short, stands for itself alone: what
  // follows, a NUL ending a settings value among it, is kept.
  EXPECT_EQ(vb::ToCp936(std::string("S\xFE\xD7\0\0]V", 7)), std::string("S??\0\0]V", 7));
  EXPECT_EQ(vb::ToCp936("\xE4\xB8x"), "??x");
}

}  // namespace

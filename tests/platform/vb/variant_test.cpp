#include "platform/vb/variant.h"

#include <gtest/gtest.h>

#include "platform/vb/cp936.h"
#include "platform/vb/utf8.h"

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

// The lossless form: a text the code page holds keeps its bytes; any other is the mark and its UTF-8.
// Both read back; bytes behind a mark that are no UTF-8, and old bytes, read as code page 936.
TEST(Cp936, TheLosslessFormKeepsEveryTextAndTheBytesOfTheCodePage) {
  for (const std::string text : {"中文", "ΣΟΦΙΑ ИВАН", "plain?", ""}) {
    EXPECT_EQ(vb::ToCp936Lossless(text), vb::ToCp936(text)) << text;
    EXPECT_TRUE(vb::Cp936Holds(text)) << text;
  }
  for (const std::string text : {"Åsa-Øre-Straße", "•µ", "😀𠮷", "Jörg-한글"}) {
    EXPECT_FALSE(vb::Cp936Holds(text)) << text;
    EXPECT_EQ(vb::ToCp936Lossless(text), "\xFF" + text) << text;
    EXPECT_EQ(vb::FromCp936Lossless(vb::ToCp936Lossless(text)), text) << text;
  }
  EXPECT_EQ(vb::FromCp936Lossless("\xD6\xD0?"), "中?");
  EXPECT_EQ(vb::FromCp936Lossless("\xFF\xD6\xD0"), "?中");
  // Bytes that are no UTF-8 keep the code page's form, which reads back as it always did.
  const std::string noUtf8 = "S\xFE\xD7x\x86";
  EXPECT_EQ(vb::ToCp936Lossless(noUtf8), vb::ToCp936(noUtf8));
  EXPECT_EQ(vb::FromCp936Lossless(vb::ToCp936Lossless(noUtf8)), vb::FromCp936(vb::ToCp936(noUtf8)));
}

TEST(Utf16, NamesAreMeasuredAndCutInUtf16Units) {
  EXPECT_EQ(vb::Utf16Length("Sheet1"), 6u);
  EXPECT_EQ(vb::Utf16Length("中文"), 2u);
  EXPECT_EQ(vb::Utf16Length("😀𠮷a"), 5u);
  EXPECT_EQ(vb::Utf16Left("a😀b", 2), "a");
  EXPECT_EQ(vb::Utf16Left("a😀b", 3), "a😀");
  EXPECT_EQ(vb::Utf16Left("中文", 5), "中文");
  EXPECT_EQ(vb::Utf16Left("😀", 1), "");
}

}  // namespace

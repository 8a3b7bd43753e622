/*
 * Pins the block and array forms of the cipher to fixed bytes, round trips and refusals. Hex
 * helpers turn literals into byte arrays and back, and the fixture sets one 128-bit key before
 * each test, which a test may replace on the same object. One array result is also compared with a
 * single-block call, so the two forms have to agree.
 */
#include "common/rijndael.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using Bytes = qor::cRijndael::Bytes;

Bytes FromHex(const std::string& hex) {
  Bytes bytes;
  // Stops before an unpaired last digit: "0F9" gives the single byte 0F, and an empty text gives
  // none.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::string ToHex(const Bytes& bytes) {
  std::string hex;
  char two[3];
  for (std::uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02X", b);
    hex += two;
  }
  return hex;
}

class RijndaelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(cipher.SetCipherKey(FromHex("000102030405060708090A0B0C0D0E0F"), 128), 0); }
  qor::cRijndael cipher;
};

// Thirteen rounds with zero round keys 11 to 13: not the AES-128 result 69C4E0D8….
TEST_F(RijndaelTest, ThirteenRoundBlock) {
  const Bytes plain = FromHex("00112233445566778899AABBCCDDEEFF");
  Bytes enciphered(16), deciphered(16);
  cipher.BlockEncrypt(plain, enciphered, 0, 0);
  EXPECT_EQ(ToHex(enciphered), "0F9C4902076F5008B465A1C78602CD29");
  cipher.BlockDecrypt(deciphered, enciphered, 0, 0);
  EXPECT_EQ(deciphered, plain);

  Bytes inPlace = FromHex("FFFF00112233445566778899AABBCCDDEEFF");
  // Source and target are the same 18 bytes: offset 2 covers bytes 2 to 17, and the leading FFFF
  // must survive.
  cipher.BlockEncrypt(inPlace, inPlace, 2, 2);
  EXPECT_EQ(ToHex(inPlace), "FFFF0F9C4902076F5008B465A1C78602CD29");
  // Sixteen bytes from offset 1 would need a 17th, which plain lacks.
  EXPECT_THROW(cipher.BlockEncrypt(plain, enciphered, 1, 0), std::out_of_range);
}

TEST_F(RijndaelTest, OnlyTheFirstSixteenKeyBytesCount) {
  const Bytes plain = FromHex("00112233445566778899AABBCCDDEEFF");
  Bytes expected(16), actual(16);
  cipher.BlockEncrypt(plain, expected, 0, 0);
  cipher.SetCipherKey(FromHex("000102030405060708090A0B0C0D0E0FDEADBEEF"), 256);
  cipher.BlockEncrypt(plain, actual, 0, 0);
  EXPECT_EQ(actual, expected);
  cipher.SetCipherKey(FromHex("010102030405060708090A0B0C0D0E0F"), 128);
  cipher.BlockEncrypt(plain, actual, 0, 0);
  EXPECT_NE(actual, expected);
}

TEST_F(RijndaelTest, ArraysAreWholeZeroFilledBlocks) {
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 40u}) {
    Bytes plain(length);
    for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<std::uint8_t>(i * 13 + 1);
    Bytes enciphered, deciphered;
    ASSERT_EQ(cipher.ArrayEncrypt(plain, enciphered, 0), 0);
    // Rounds up to whole blocks: 17 gives 32 / 16 * 16 = 32, 40 gives 48, and 0 stays 0.
    EXPECT_EQ(enciphered.size(), (length + 15) / 16 * 16) << length;
    ASSERT_EQ(cipher.ArrayDecrypt(deciphered, enciphered, 0), 0);
    Bytes expected = plain;
    expected.resize(enciphered.size(), 0);
    EXPECT_EQ(deciphered, expected) << length;
  }
  // The last block of 17 bytes is the 17th byte and fifteen zero bytes.
  Bytes plain(17, 0x41), enciphered, lastBlock(16, 0), expectedLast(16);
  cipher.ArrayEncrypt(plain, enciphered, 0);
  lastBlock[0] = 0x41;
  cipher.BlockEncrypt(lastBlock, expectedLast, 0, 0);
  // Equal only because the first block has no influence on the second: the blocks are not chained.
  EXPECT_EQ(Bytes(enciphered.begin() + 16, enciphered.end()), expectedLast);
}

TEST_F(RijndaelTest, PartialCipherArraysAreRefused) {
  for (std::size_t length : {15u, 17u, 33u}) {
    Bytes plain{1, 2, 3};
    EXPECT_EQ(cipher.ArrayDecrypt(plain, Bytes(length), 0), -1) << length;
    // A refused call must leave the caller's output as it was, neither cleared nor resized.
    EXPECT_EQ(plain, (Bytes{1, 2, 3}));
  }
  Bytes cipherBytes;
  EXPECT_EQ(cipher.ArrayEncrypt(Bytes(3), cipherBytes, 1), -1);
}

}  // namespace

#include "common/md5.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/vb/errors.h"

namespace {

using qor::clsMD5;

std::string Digest(const std::string& text) { return clsMD5().DigestStrToHexStr(text); }

// A text of n lower-case letters that runs through the alphabet in steps of 7.
std::string Letters(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += static_cast<char>('a' + (i * 7) % 26);
  return text;
}

TEST(Md5, KnownDigests) {
  EXPECT_EQ(Digest(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Digest("abc"), "900150983CD24FB0D6963F7D28E17F72");
  // 56 bytes in the last block: no 0x80 byte and no extra block, unlike RFC 1321.
  EXPECT_EQ(Digest(std::string(56, 'A')), "D3DBB92326867895506A78A8816F0867");
}

// Lengths whose remainder modulo 64 is below 56, and 57 to 63, give the RFC 1321 digest; a
// remainder of 56, and of 57 and more past the first block, do not.
TEST(Md5, FinishingStepByLength) {
  struct Case { int length; const char* digest; bool rfc; };
  const Case cases[] = {
      {1, "0CC175B9C0F1B6A831C399E269772661", true},
      {55, "A423850901CC19BDA820E14169E8A7AE", true},
      {56, "D3BBA594F0547C97475E05DD3BA36D99", false},
      {57, "4BC56DB75DBC8D7FC52EA3988090A6B7", true},
      {63, "6AB137C840EF42E0281DC86E4B9CBE3B", true},
      {64, "CE6E22000DDA0F845D5F3E3600099E15", true},
      {119, "F7276E47AF32F9D59574739BDC428EAF", true},
      {120, "13C0F53021071084F5A52F46A8DC79BF", false},
      {121, "726531986179C9371D0A15E090E36B5F", false},
      {127, "CE2FF404BD9D781F4C40B35F085C465A", false},
      {128, "59838495F47F1B53ADCC1E23F3A43D0A", true},
      {184, "E9361911F78437E857EDF306AE7877F3", false},
      {185, "759E56243CA27812B3E693C3F5055237", false},
      {200, "D27BE98C0360203CB6850BDB1B599DB4", true},
  };
  clsMD5 md5;  // one instance serves every digest in turn
  for (const Case& c : cases) {
    EXPECT_EQ(md5.DigestStrToHexStr(Letters(c.length)), c.digest) << "length " << c.length;
  }
}

TEST(Md5, LastBytesOfALongLastBlockTakeNoPart) {
  const std::string base = Letters(120);
  EXPECT_EQ(Digest(base + "x"), Digest(base + "y"));                // 121 characters
  EXPECT_EQ(Digest(base + "1234567"), Digest(base + "abcdefg"));    // 127 characters
  EXPECT_NE(Digest(Letters(119) + "x"), Digest(Letters(119) + "y"));
}

TEST(Md5, OneBytePerCharacterFromCodePage936) {
  EXPECT_EQ(Digest("中"), Digest("Y"));                // D6D0 = -10544 → 89
  EXPECT_EQ(Digest("倊"), Digest(std::string(1, '\0')));  // 827E = -32130 = 126 × 255 → 0
  EXPECT_EQ(Digest("中文"), Digest("Ym"));             // CEC4 = -12604 → 109
}

TEST(Md5, RegistersAreSignedDecimalWords) {
  clsMD5 md5;
  md5.DigestStrToHexStr("");
  EXPECT_EQ(md5.RegisterA(), "-645128748");  // D98C1DD4
  EXPECT_EQ(clsMD5::LongLeftRotate(0x80000001u, 33), 0x00000003u);
}

TEST(Md5, TooLongTextIsRefused) {
  EXPECT_NO_THROW(Digest(std::string(32767, 'a')));
  EXPECT_THROW(Digest(std::string(32768, 'a')), vb::RuntimeError);
}

TEST(Md5, FileDigest) {
  clsMD5 md5;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("md5-test-" + std::to_string(::getpid()));
  std::ofstream(file, std::ios::binary) << "abc";
  EXPECT_EQ(md5.DigestFileToHexStr(file.string()), "900150983CD24FB0D6963F7D28E17F72");
  std::filesystem::remove(file);
  EXPECT_EQ(md5.DigestFileToHexStr("abc"), "");
  EXPECT_THROW(md5.DigestFileToHexStr("/nonexistent/file"), vb::RuntimeError);
}

}  // namespace

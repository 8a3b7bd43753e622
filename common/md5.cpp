/*
 * Computes the digest in a fixed order of calls: MD5Init sets the four state words, MD5Update
 * gathers bytes in buffer_ and runs Transform on each full 64-byte block, MD5Final adds padding
 * and length, and GetValues prints the state. A file's bytes go in as read; a text first passes
 * through TextCodes and DigestCodesToHexStr. byteCount_ carries the length and also gives the
 * write position in buffer_, so one object handles one digest at a time.
 */
#include "common/md5.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/vb/cp936.h"
#include "platform/vb/errors.h"

namespace qor {
namespace {

// The additive constants and per-step shifts of the four rounds.
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

// Reads the word as two's complement: 0xefcdab89 gives -271733879.
std::string SignedText(std::uint32_t word) { return std::to_string(static_cast<std::int32_t>(word)); }

}  // namespace

std::string clsMD5::RegisterA() const { return SignedText(state_[0]); }
std::string clsMD5::RegisterB() const { return SignedText(state_[1]); }
std::string clsMD5::RegisterC() const { return SignedText(state_[2]); }
std::string clsMD5::RegisterD() const { return SignedText(state_[3]); }

std::string clsMD5::DigestFileToHexStr(std::string_view path) {
  // This returns before MD5Init, so the registers keep the values of the previous digest.
  if (path.size() < 4) return "";
  std::ifstream file{std::string(path), std::ios::binary};
  if (!file) throw vb::RuntimeError(53, "文件未找到");
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  if (file.bad()) throw vb::RuntimeError(57, "设备 I/O 错误");
  // MD5Update counts in signed 32 bits, and a larger size would not survive the cast below.
  if (bytes.size() > 0x7FFFFFFFu) throw vb::RuntimeError(vb::kOverflow, "溢出");
  MD5Init();
  MD5Update(static_cast<std::int32_t>(bytes.size()), bytes);
  MD5Final();
  return GetValues();
}

std::vector<int> clsMD5::TextCodes(std::string_view text) {
  const std::string ansi = vb::ToCp936(text);
  std::vector<int> codes;
  codes.reserve(ansi.size());
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    int code = static_cast<std::uint8_t>(ansi[i]);
    // A lead byte and its follower make one code: D6 D0 is 54992, which as a signed 16-bit number
    // is -10544. A lead byte at the very end has no follower and stays a code of its own.
    if (code >= 0x81 && code <= 0xFE && i + 1 < ansi.size())
      code = static_cast<std::int16_t>((code << 8) | static_cast<std::uint8_t>(ansi[++i]));
    codes.push_back(code);
  }
  return codes;
}

std::string clsMD5::DigestStrToHexStr(std::string_view text) { return DigestCodesToHexStr(TextCodes(text)); }

std::string clsMD5::DigestCodesToHexStr(const std::vector<int>& codes) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(codes.size());
  for (int code : codes) {
    code = std::abs(code);
    // The sign goes first, then the remainder is taken: -10544 becomes 10544 and then 89. 255
    // itself stays, while 256 becomes 1 and 510 becomes 0.
    if (code > 255) code %= 255;
    bytes.push_back(static_cast<std::uint8_t>(code));
  }
  if (bytes.size() > static_cast<std::size_t>(kMaxTextLength)) {
    throw vb::RuntimeError(vb::kInvalidProcedureCall, "文本过长，无法计算摘要");
  }
  MD5Init();
  MD5Update(static_cast<std::int32_t>(bytes.size()), bytes);
  MD5Final();
  return GetValues();
}

std::string clsMD5::GetValues() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (std::uint32_t word : state_) {
    // Low byte first: the word 0x67452301 prints as 01234567.
    for (int i = 0; i < 4; ++i) {
      const unsigned byte = (word >> (8 * i)) & 0xFF;
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 0xF];
    }
  }
  return hex;
}

void clsMD5::MD5Init() {
  state_[0] = 0x67452301;
  state_[1] = 0xefcdab89;
  state_[2] = 0x98badcfe;
  state_[3] = 0x10325476;
  byteCount_ = 0;
}

// The padding amount follows the byte count n: 56 - (n mod 64) bytes while that is not negative,
// otherwise 120 - n. For n of 64 and more the second amount is negative: it lowers the count to
// 120 and leaves the write position at 56, so the length field lands over the block's tail.
void clsMD5::MD5Final() {
  // Taken before the padding, because MD5Update changes byteCount_ and the length field must tell
  // the message's own size.
  const std::int32_t n = byteCount_;
  const std::uint32_t bitLength = static_cast<std::uint32_t>(n) * 8u;
  const std::int32_t r = n % 64;
  // For n = 3 this is 53, which brings the count to 56; for n = 60 it is 60, up to 120; for n =
  // 124 it is -4, back to 120. Stored digests depend on these amounts, so the standard padding
  // cannot take their place.
  const std::int32_t padCount = r <= 56 ? 56 - r : 120 - n;
  if (padCount > 0) {
    std::vector<std::uint8_t> padding(static_cast<std::size_t>(padCount), 0);
    padding[0] = 0x80;
    MD5Update(padCount, padding);
  } else if (padCount < 0) {
    MD5Update(padCount, {});
  }
  std::vector<std::uint8_t> length(8, 0);
  for (int i = 0; i < 4; ++i) length[i] = static_cast<std::uint8_t>(bitLength >> (8 * i));
  // Fills positions 56 to 63, which makes MD5Update run the last Transform.
  MD5Update(8, length);
}

void clsMD5::MD5Update(std::int32_t count, const std::vector<std::uint8_t>& bytes) {
  if (count <= 0) {
    byteCount_ += count;
    return;
  }
  if (static_cast<std::size_t>(count) > bytes.size()) count = static_cast<std::int32_t>(bytes.size());
  // The position has no field of its own, so lowering byteCount_ moves the next write back: after
  // 124 bytes and a count of -4 it starts at 56, not 60.
  std::int32_t position = byteCount_ % 64;
  byteCount_ += count;
  for (std::int32_t i = 0; i < count; ++i) {
    buffer_[position++] = bytes[static_cast<std::size_t>(i)];
    if (position == 64) {
      Transform(buffer_);
      position = 0;
    }
  }
}

std::uint32_t clsMD5::LongLeftRotate(std::uint32_t value, std::int32_t bits) {
  const unsigned shift = static_cast<unsigned>(((bits % 32) + 32) % 32);
  // Shifting a 32-bit value by 32 is undefined, so a rotation by 0 must leave here.
  if (shift == 0) return value;
  return (value << shift) | (value >> (32 - shift));
}

void clsMD5::Transform(const std::uint8_t* block) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) {
    x[i] = static_cast<std::uint32_t>(block[4 * i]) | (static_cast<std::uint32_t>(block[4 * i + 1]) << 8) |
           (static_cast<std::uint32_t>(block[4 * i + 2]) << 16) |
           (static_cast<std::uint32_t>(block[4 * i + 3]) << 24);
  }
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    std::uint32_t f;
    int word;
    switch (round) {
      case 0: f = F(b, c, d); word = step; break;
      // The word order differs by round: step 16 takes word 1, step 17 word 6, and step 32 word 5.
      // The odd factors make each round use all 16 words once.
      case 1: f = G(b, c, d); word = (5 * step + 1) % 16; break;
      case 2: f = H(b, c, d); word = (3 * step + 5) % 16; break;
      default: f = I(b, c, d); word = (7 * step) % 16; break;
    }
    const std::uint32_t rotated = LongLeftRotate(a + f + kSine[step] + x[word], kShift[round][step % 4]);
    // rotated already holds the result from the old four values; b is replaced last because c
    // takes its old value.
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  // Added to the old state, not stored over it, so that each block's result depends on the blocks
  // before it.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

}  // namespace qor

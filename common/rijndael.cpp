/*
 * Computes the block cipher from lookup tables that the constructor works out, so no S-box is
 * written down here. SetCipherKey expands the key into the enciphering schedule and derives the
 * deciphering one from it, using those tables. Both directions then share RunRounds, which differs
 * only in the tables, S-box, schedule and direction flag it is handed. The Block and Array methods
 * check sizes and feed it 16 bytes at a time, each block on its own with no chaining. They only
 * read the object's state, so one key serves many calls.
 */
#include "common/rijndael.h"

#include <stdexcept>

namespace qor {
namespace {

constexpr std::uint8_t kRoundConstants[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1B, 0x36};

std::uint32_t RotateLeft8(std::uint32_t w) { return (w << 8) | (w >> 24); }

// A column of the state as a little-endian word: row r is byte r.
std::uint32_t LoadWord(const std::uint8_t* p) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more shifted by
  // 24 would reach the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void StoreWord(std::uint32_t w, std::uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(w >> (8 * i));
}

std::uint8_t Byte(std::uint32_t w, int row) { return static_cast<std::uint8_t>(w >> (8 * row)); }

void CheckBlockFits(const cRijndael::Bytes& bytes, std::size_t offset) {
  // Testing the offset first keeps the subtraction from wrapping below zero. With 20 bytes, offset
  // 4 passes and offset 5 throws.
  if (offset > bytes.size() || bytes.size() - offset < 16) {
    throw std::out_of_range("cRijndael: the 16-byte block lies outside its array");
  }
}

}  // namespace

// The tables of GF(2^8): powers of the generator 3 and their logarithms give the inverses for the
// S-box; each round table holds an S-box output times the (Inv)MixColumns coefficients.
cRijndael::cRijndael() {
  std::uint8_t power[256];
  std::uint8_t log[256] = {};
  std::uint8_t x = 1;
  for (int i = 0; i < 255; ++i) {
    power[i] = x;
    log[x] = static_cast<std::uint8_t>(i);
    x = static_cast<std::uint8_t>(x ^ (x << 1) ^ ((x & 0x80) ? 0x1B : 0));  // x times 3
  }
  // The inverse of 1 looks up power[255 - 0], one past the 255 distinct powers, so the cycle's
  // first entry is repeated there.
  power[255] = power[0];
  auto multiply = [&](std::uint8_t a, std::uint8_t b) -> std::uint8_t {
    if (a == 0 || b == 0) return 0;
    return power[(log[a] + log[b]) % 255];
  };
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t inverse = i == 0 ? 0 : power[255 - log[i]];
    std::uint8_t s = inverse;
    // Five rotations of the inverse are XORed into 0x63. For i = 1 the inverse is 1, the rotations
    // add up to 0x1F and the entry becomes 0x7C; for i = 0 it stays 0x63.
    std::uint8_t result = 0x63;
    for (int k = 0; k < 5; ++k) {  // affine transformation
      result ^= s;
      s = static_cast<std::uint8_t>((s << 1) | (s >> 7));
    }
    sbox_[i] = result;
    invSbox_[result] = static_cast<std::uint8_t>(i);
  }
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t s = sbox_[i];
    // Row 0 sits in the low byte. For i = 0, s is 0x63, its double 0xC6 and its triple 0xA5,
    // giving 0xA56363C6; each further table holds this word rotated by one more row.
    std::uint32_t e = multiply(s, 2) | (static_cast<std::uint32_t>(s) << 8) |
                      (static_cast<std::uint32_t>(s) << 16) |
                      (static_cast<std::uint32_t>(multiply(s, 3)) << 24);
    const std::uint8_t v = invSbox_[i];
    std::uint32_t d = multiply(v, 0x0E) | (static_cast<std::uint32_t>(multiply(v, 0x09)) << 8) |
                      (static_cast<std::uint32_t>(multiply(v, 0x0D)) << 16) |
                      (static_cast<std::uint32_t>(multiply(v, 0x0B)) << 24);
    for (int t = 0; t < 4; ++t) {
      encTable_[t][i] = e;
      decTable_[t][i] = d;
      e = RotateLeft8(e);
      d = RotateLeft8(d);
    }
  }
}

// The 128-bit key expansion fills words 0 to 43; words 44 to 59 (round keys 11 to 13 and beyond)
// stay zero.
std::int32_t cRijndael::SetCipherKey(const Bytes& key, std::int32_t /*keyBits*/) {
  // A short key returns before either schedule is touched, so a key set earlier stays in force.
  if (key.size() < 16) return -1;
  for (int i = 0; i < 4; ++i) encKey_[i] = LoadWord(&key[4 * i]);
  for (int i = 4; i < 44; ++i) {
    std::uint32_t temp = encKey_[i - 1];
    if (i % 4 == 0) {
      // A right shift moves row 1 into row 0 because row 0 is the low byte.
      temp = (temp >> 8) | (temp << 24);  // RotWord
      temp = static_cast<std::uint32_t>(sbox_[Byte(temp, 0)]) | (static_cast<std::uint32_t>(sbox_[Byte(temp, 1)]) << 8) |
             (static_cast<std::uint32_t>(sbox_[Byte(temp, 2)]) << 16) |
             (static_cast<std::uint32_t>(sbox_[Byte(temp, 3)]) << 24);
      temp ^= kRoundConstants[i / 4 - 1];
    }
    encKey_[i] = encKey_[i - 4] ^ temp;
  }
  DeriveDecryptionSchedule();
  return 0;
}

// The deciphering tables pass their index through the inverse S-box first; looking the byte up in
// sbox_ beforehand cancels that and leaves the column multiplication alone.
std::uint32_t cRijndael::InvMixColumn(std::uint32_t word) const {
  return decTable_[0][sbox_[Byte(word, 0)]] ^ decTable_[1][sbox_[Byte(word, 1)]] ^
         decTable_[2][sbox_[Byte(word, 2)]] ^ decTable_[3][sbox_[Byte(word, 3)]];
}

// The equivalent inverse cipher: decryption round key r is encryption round key 13 - r, with
// InvMixColumns applied to round keys 1 to 12.
void cRijndael::DeriveDecryptionSchedule() {
  for (int r = 0; r <= kRounds; ++r) {
    for (int c = 0; c < 4; ++c) {
      const std::uint32_t word = encKey_[4 * (kRounds - r) + c];
      // The middle rounds XOR their key after the tables have already mixed the columns, so those
      // keys must be mixed too. The first and last keys meet unmixed data and stay plain.
      decKey_[4 * r + c] = (r == 0 || r == kRounds) ? word : InvMixColumn(word);
    }
  }
}

void cRijndael::RunRounds(const std::uint32_t (&tables)[4][256], const std::uint8_t (&box)[256],
                          const std::uint32_t (&key)[kScheduleWords], bool inverse, const std::uint8_t* in,
                          std::uint8_t* out) {
  // Three steps on is one step back among the four columns.
  const int step = inverse ? 3 : 1;
  auto from = [step](int c, int row) { return (c + step * row) % 4; };
  std::uint32_t state[4], next[4];
  // The whole input is in state before any output is stored, which lets in and out be the same 16
  // bytes.
  for (int c = 0; c < 4; ++c) state[c] = LoadWord(in + 4 * c) ^ key[c];
  for (int round = 1; round < kRounds; ++round) {
    for (int c = 0; c < 4; ++c) {
      next[c] = tables[0][Byte(state[c], 0)] ^ tables[1][Byte(state[from(c, 1)], 1)] ^
                tables[2][Byte(state[from(c, 2)], 2)] ^ tables[3][Byte(state[from(c, 3)], 3)] ^ key[4 * round + c];
    }
    for (int c = 0; c < 4; ++c) state[c] = next[c];
  }
  // The last round substitutes and shifts rows through the plain S-box, without mixing columns.
  for (int c = 0; c < 4; ++c) {
    std::uint32_t w = 0;
    for (int row = 0; row < 4; ++row)
      w |= static_cast<std::uint32_t>(box[Byte(state[from(c, row)], row)]) << (8 * row);
    StoreWord(w ^ key[4 * kRounds + c], out + 4 * c);
  }
}

void cRijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  RunRounds(encTable_, sbox_, encKey_, false, in, out);
}

void cRijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  RunRounds(decTable_, invSbox_, decKey_, true, in, out);
}

void cRijndael::BlockEncrypt(const Bytes& in, Bytes& out, std::size_t inOffset, std::size_t outOffset) const {
  // Both ranges are checked before a byte is written, so a throw leaves out unchanged.
  CheckBlockFits(in, inOffset);
  CheckBlockFits(out, outOffset);
  EncryptBlock(in.data() + inOffset, out.data() + outOffset);
}

void cRijndael::BlockDecrypt(Bytes& out, const Bytes& in, std::size_t outOffset, std::size_t inOffset) const {
  CheckBlockFits(in, inOffset);
  CheckBlockFits(out, outOffset);
  DecryptBlock(in.data() + inOffset, out.data() + outOffset);
}

std::int32_t cRijndael::ArrayEncrypt(const Bytes& plain, Bytes& cipher, std::int32_t appendSize) const {
  if (appendSize != 0) return -1;
  Bytes padded = plain;
  // Rounds up to whole blocks: 17 bytes become 32, 16 stay 16 and an empty array stays empty. The
  // fill is not recorded, so the caller must know the true length.
  padded.resize((plain.size() + 15) / 16 * 16, 0);
  cipher.assign(padded.size(), 0);
  for (std::size_t offset = 0; offset < padded.size(); offset += 16) {
    EncryptBlock(padded.data() + offset, cipher.data() + offset);
  }
  return 0;
}

std::int32_t cRijndael::ArrayDecrypt(Bytes& plain, const Bytes& cipher, std::int32_t appendSize) const {
  if (appendSize != 0 || cipher.size() % 16 != 0) return -1;
  plain.assign(cipher.size(), 0);
  for (std::size_t offset = 0; offset < cipher.size(); offset += 16) {
    DecryptBlock(cipher.data() + offset, plain.data() + offset);
  }
  return 0;
}

}  // namespace qor

// The block cipher of the stored cipher texts: Rijndael with a 16-byte block and a 16-byte key,
// run with 13 rounds. The key schedule is the 128-bit one (round keys 0 to 10); round keys 11 to
// 13 are zero. Every stored cipher text depends on exactly this variant, so it is not AES-128.
#pragma once

#include <cstdint>
#include <vector>

namespace qor {

class cRijndael {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // Builds the lookup tables; SetCipherKey must follow before any block operation.
  cRijndael();

  // Takes the first 16 bytes of the key (the array holds at least 16) and builds both schedules.
  // The length in bits is accepted and has no effect. Returns 0, or -1 for a key shorter than 16.
  std::int32_t SetCipherKey(const Bytes& key, std::int32_t keyBits);

  // Enciphers the 16 bytes at inOffset into the 16 bytes at outOffset; in and out may be the same
  // array. A block that does not fit its array throws std::out_of_range.
  void BlockEncrypt(const Bytes& in, Bytes& out, std::size_t inOffset, std::size_t outOffset) const;
  // Deciphers the 16 bytes at inOffset of in into the 16 bytes at outOffset of out.
  void BlockDecrypt(Bytes& out, const Bytes& in, std::size_t outOffset, std::size_t inOffset) const;

  // Enciphers a whole array; the last block is filled with zero bytes. Returns 0. The only
  // append-size flag the stored texts know is 0; any other gives -1 and leaves cipher as it was.
  std::int32_t ArrayEncrypt(const Bytes& plain, Bytes& cipher, std::int32_t appendSize) const;
  // Deciphers a whole array, zero fill included. Returns 0, or -1 (plain left as it was) when the
  // cipher length is not a multiple of 16 or the append-size flag is not 0.
  std::int32_t ArrayDecrypt(Bytes& plain, const Bytes& cipher, std::int32_t appendSize) const;

 private:
  static constexpr int kRounds = 13;
  static constexpr int kScheduleWords = 60;

  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
  // One block through the rounds with a direction's round tables, S-box and key schedule. Row k of
  // a column c comes from column c + k enciphering and from column c − k deciphering (inverse).
  static void RunRounds(const std::uint32_t (&tables)[4][256], const std::uint8_t (&box)[256],
                        const std::uint32_t (&key)[kScheduleWords], bool inverse, const std::uint8_t* in,
                        std::uint8_t* out);
  void DeriveDecryptionSchedule();
  std::uint32_t InvMixColumn(std::uint32_t word) const;

  std::uint8_t sbox_[256];
  std::uint8_t invSbox_[256];
  std::uint32_t encTable_[4][256];
  std::uint32_t decTable_[4][256];
  std::uint32_t encKey_[kScheduleWords] = {};
  std::uint32_t decKey_[kScheduleWords] = {};
};

}  // namespace qor

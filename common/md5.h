// The MD5 digest of the login password hash. It differs from a plain RFC 1321 digest in two ways
// that every stored password digest depends on: a text becomes one byte per character (its code
// page 936 code, made positive and reduced modulo 255), and the finishing step pads by the byte
// count as the original program did (no 0x80 byte when 56 bytes stand in the last block, and the
// length field overwriting the tail of a long last block).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class clsMD5 {
 public:
  // The longest text DigestStrToHexStr accepts, in characters.
  static constexpr long kMaxTextLength = 32767;

  // State words A to D as signed decimal text.
  std::string RegisterA() const;
  std::string RegisterB() const;
  std::string RegisterC() const;
  std::string RegisterD() const;

  // Digest of a file's bytes; an empty text for a path of fewer than 4 characters. A file that
  // cannot be read throws std::runtime_error.
  std::string DigestFileToHexStr(std::string_view path);
  // Digest of a text, one byte per character; a text of more than 32,767 characters throws
  // vb::RuntimeError.
  std::string DigestStrToHexStr(std::string_view text);
  // The same over character codes: each code made positive and, above 255, reduced modulo 255.
  std::string DigestCodesToHexStr(const std::vector<int>& codes);
  // One code per character of a text: its code page 936 code, a double-byte character read as a
  // signed 16-bit number, 63 ("?") for a character the code page lacks.
  static std::vector<int> TextCodes(std::string_view text);
  // The 32 upper-case hexadecimal digits of A, B, C and D, each word low byte first.
  std::string GetValues() const;

  void MD5Init();
  void MD5Final();
  // Feeds the first count bytes. A negative count lowers the byte count and stores nothing; the
  // finishing step relies on that.
  void MD5Update(std::int32_t count, const std::vector<std::uint8_t>& bytes);

  static std::uint32_t LongLeftRotate(std::uint32_t value, std::int32_t bits);

 private:
  void Transform(const std::uint8_t* block);

  std::uint32_t state_[4] = {0, 0, 0, 0};
  std::int32_t byteCount_ = 0;
  std::uint8_t buffer_[64] = {};
};

}  // namespace qor

/*
 * Turns registry text and numbers into stored bytes and back, building numbers by shifts so that
 * the machine's own byte order does not matter.
 */
#include "platform/registry/value_codec.h"

#include "platform/registry/registry.h"

namespace reg {

std::string EncodeSz(std::string_view utf8) {
  std::string bytes(utf8);
  bytes.push_back('\0');
  return bytes;
}

std::string DecodeSz(std::string_view bytes) { return std::string(bytes.substr(0, bytes.find('\0'))); }

// 0x12345678 is stored as 78 56 34 12.
std::string EncodeDword(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

std::optional<std::uint32_t> DecodeDword(std::string_view bytes) {
  if (bytes.size() != 4) return std::nullopt;
  std::uint32_t value = 0;
  // Without the unsigned cast a byte of 0x80 or more could sign-extend and overwrite the higher
  // bits.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

bool IsTextType(std::uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

}  // namespace reg

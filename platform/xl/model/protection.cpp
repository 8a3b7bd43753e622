#include "platform/xl/model/protection.h"

namespace xl {

// The legacy hash of sheet and workbook protection: the characters rotated and xor-ed from the
// last to the first, then the length and the constant 0xCE4B. It is what the host's files keep.
std::uint16_t PasswordHash(std::string_view password) {
  if (password.empty()) return 0;
  std::uint16_t hash = 0;
  for (auto it = password.rbegin(); it != password.rend(); ++it) {
    hash = static_cast<std::uint16_t>(((hash >> 14) & 0x01) | ((hash << 1) & 0x7FFF));
    hash ^= static_cast<unsigned char>(*it);
  }
  hash = static_cast<std::uint16_t>(((hash >> 14) & 0x01) | ((hash << 1) & 0x7FFF));
  hash ^= static_cast<std::uint16_t>(password.size());
  hash ^= 0xCE4B;
  return hash;
}

}  // namespace xl

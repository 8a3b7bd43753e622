// Registry data as bytes: text is stored in code page 936 with a terminating NUL (REG_SZ),
// numbers as four little-endian bytes (REG_DWORD).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reg {

std::string EncodeSz(std::string_view utf8);
// The text up to the first NUL, as UTF-8.
std::string DecodeSz(std::string_view bytes);
std::string EncodeDword(std::uint32_t value);
// Nothing when the data is not four bytes long.
std::optional<std::uint32_t> DecodeDword(std::string_view bytes);

}  // namespace reg

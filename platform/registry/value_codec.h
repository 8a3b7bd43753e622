// Registry data as bytes: text is stored as UTF-8 with a terminating NUL (REG_SZ), so that every
// character reads back as it was written; numbers as four little-endian bytes (REG_DWORD). Hives
// written before kept their text in code page 936; they are read through the hive's format
// version (hive.h), never through these routines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reg {

std::string EncodeSz(std::string_view utf8);
// The text up to the first NUL.
std::string DecodeSz(std::string_view bytes);
std::string EncodeDword(std::uint32_t value);
// Nothing when the data is not four bytes long.
std::optional<std::uint32_t> DecodeDword(std::string_view bytes);

// True for the types whose data is text (REG_SZ, REG_EXPAND_SZ).
bool IsTextType(std::uint32_t type);

}  // namespace reg

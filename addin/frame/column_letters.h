// The column letters of the host's scheme, worked out from a column number.
#pragma once

#include <cstdint>
#include <string>

namespace qor {

// A, B, …, Z, AA, AB, … for 1, 2, …, 26, 27, 28, …; the empty text for 0 and below. The number is
// taken by reference and ends at 0: a caller that still needs it passes a copy.
std::string GetColumnLetters(std::int32_t& column);

}  // namespace qor

/*
 * Turns a column number into letters, last letter first, with digits running from 1 to 26.
 */
#include "addin/frame/column_letters.h"

namespace qor {

std::string GetColumnLetters(std::int32_t& column) {
  std::string letters;
  while (column > 0) {
    // For 28, m is 1 (B) and column becomes 1, which then gives A: "AB".
    const std::int32_t m = (column - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + m));
    column = (column - m) / 26;
  }
  return letters;
}

}  // namespace qor

/*
 * Builds a LIKE pattern for a literal substring: 50%_ becomes %50\%\_%, empty text %%.
 */
#include "addin/input/sql_like.h"

namespace qor {

std::string ContainsPattern(const std::string& text) {
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

}  // namespace qor

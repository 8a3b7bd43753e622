/*
 * Reads a colour number from stored text and throws for anything outside the colour range.
 */
#include "addin/tools/stored_colour.h"

#include <stdexcept>

#include "platform/vb/color.h"
#include "platform/vb/convert.h"

namespace qor::tools {

long StoredColour(const std::string& text) {
  // Val gives 0 for text without a number, which would otherwise pass as black.
  if (text.empty() || text.front() < '0' || text.front() > '9') throw std::invalid_argument("no colour");
  const double value = vb::Val(text);
  if (!(value >= 0 && value <= vb::vbWhite) || value != static_cast<double>(static_cast<long>(value)))
    throw std::out_of_range("no colour");
  return static_cast<long>(value);
}

}  // namespace qor::tools

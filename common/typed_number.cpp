#include "common/typed_number.h"

#include <cmath>

#include "platform/vb/convert.h"
#include "platform/vb/errors.h"

namespace qor {

double TypedNumber(std::string_view text) {
  try {
    return vb::Val(text);
  } catch (const vb::RuntimeError&) {
    // Only an overflow is raised; the sign before the digits (Val skips blanks, tabs and line
    // feeds) tells its direction.
    const std::size_t first = text.find_first_not_of(" \t\n");
    return first != std::string_view::npos && text[first] == '-' ? -HUGE_VAL : HUGE_VAL;
  }
}

long WholeNumberWithin(double value, long low, long high) {
  if (!(value >= static_cast<double>(low))) return low;  // NaN too
  if (value >= static_cast<double>(high)) return high;
  return static_cast<long>(value);
}

long TypedWholeNumber(std::string_view text, long low, long high) { return WholeNumberWithin(TypedNumber(text), low, high); }

}  // namespace qor

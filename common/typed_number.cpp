#include "common/typed_number.h"

#include <cmath>

#include "platform/vb/convert.h"
#include "platform/vb/errors.h"
#include "platform/vb/strings.h"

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

std::optional<long long> SerialNumberOf(const vb::Variant& cell) {
  constexpr double kLargest = 1e15;  // beyond it a Double no longer holds every whole number
  if (cell.IsString()) {
    const std::string text = vb::Trim(cell.AsString());
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const long long number = std::stoll(text);
    return number > 0 ? std::optional<long long>(number) : std::nullopt;
  }
  if (!cell.IsNumber()) return std::nullopt;
  const double d = vb::CDbl(cell);
  if (!(d > 0 && d < kLargest) || d != std::floor(d)) return std::nullopt;
  return static_cast<long long>(d);
}

}  // namespace qor

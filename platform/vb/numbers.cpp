#include "platform/vb/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/vb/convert.h"
#include "platform/vb/errors.h"

namespace vb {
namespace {

std::string InBase(double x, const char* format) {
  const auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(CLng(x)));
  char buf[16];
  std::snprintf(buf, sizeof buf, format, static_cast<unsigned>(u));
  return buf;
}

}  // namespace

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

double Round(double x, int decimals) {
  if (decimals < 0) throw RuntimeError(kInvalidProcedureCall);
  // Scale through the 15-digit text of the number so that 0.125 counts as the decimal it shows.
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::stod(NumberText(x * scale));
  return std::nearbyint(scaled) / scale;
}

int Sgn(double x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

std::string Hex(double x) { return InBase(x, "%X"); }
std::string Oct(double x) { return InBase(x, "%o"); }

}  // namespace vb

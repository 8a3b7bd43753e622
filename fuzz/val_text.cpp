// Number texts: Val, and CDbl, CLng and CInt with IsNumeric, on arbitrary text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/vb/convert.h"
#include "platform/vb/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(qorfuzz::Bytes(data, size));
  try {
    const double value = vb::Val(text);
    if (!std::isfinite(value)) qorfuzz::Broken("Val gave an infinite or NaN number");
    // The number text of the value reads back as the value, to its 15 significant digits.
    if (std::fabs(value) >= 1e-300) {
      const double again = vb::Val(vb::NumberText(value));
      if (std::fabs(again - value) > std::fabs(value) * 1e-14) qorfuzz::Broken("Val(CStr(x)) differs from x");
    }
  } catch (const vb::RuntimeError& e) {
    if (e.Number() != vb::kOverflow) throw;
  }

  const vb::Variant v(text);
  bool converts = true;
  try {
    const double number = vb::CDbl(v);
    if (!std::isfinite(number)) qorfuzz::Broken("CDbl gave an infinite or NaN number");
  } catch (const vb::RuntimeError&) {
    converts = false;
  }
  if (converts != vb::IsNumeric(v)) qorfuzz::Broken("IsNumeric disagrees with CDbl");
  try {
    vb::CLng(v);
  } catch (const vb::RuntimeError&) {
  }
  try {
    vb::CInt(v);
  } catch (const vb::RuntimeError&) {
  }
  return 0;
}

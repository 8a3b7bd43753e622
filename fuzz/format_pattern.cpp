// VB's Format with an arbitrary pattern, over a number, a date, a text, a logical value or Null.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/vb/errors.h"
#include "platform/vb/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = qorfuzz::Fields(data, size, 3);
  const char kind = fields[0].empty() ? ' ' : fields[0][0];
  const std::string &text = fields[1], &pattern = fields[2];
  vb::Variant value;
  if (kind == 'n' || kind == 'd') {
    const double number = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(number)) return 0;
    value = kind == 'n' ? vb::Variant(number) : vb::Variant::Date(number);
  } else if (kind == 't') {
    value = vb::Variant(text);
  } else if (kind == 'b') {
    value = vb::Variant(!text.empty());
  } else if (kind == 'z') {
    value = vb::Variant::Null();
  }
  std::string shown;
  try {
    shown = vb::Format(value, pattern);
  } catch (const vb::RuntimeError&) {
    return 0;  // a date out of range is refused
  }
  if (qorfuzz::IsUtf8(text) && qorfuzz::IsUtf8(pattern) && !qorfuzz::IsUtf8(shown))
    qorfuzz::Broken("Format gives broken UTF-8: " + shown);
  return 0;
}

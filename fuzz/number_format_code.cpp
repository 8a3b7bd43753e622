// A number format code applied to a value, as a cell shows it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/model/number_format.h"

namespace {

// The value a cell can hold, of the kind the first field names: n number, d date, t text,
// b logical, e error, anything else empty.
bool CellValue(const std::string& kind, const std::string& text, vb::Variant& value) {
  const char k = kind.empty() ? ' ' : kind[0];
  if (k == 'n' || k == 'd') {
    const double number = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(number)) return false;  // no cell holds these
    value = k == 'n' ? vb::Variant(number) : vb::Variant::Date(number);
  } else if (k == 't') {
    value = vb::Variant(text);
  } else if (k == 'b') {
    value = vb::Variant(!text.empty());
  } else if (k == 'e') {
    value = vb::Variant::Error(xl::kErrDiv0);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = qorfuzz::Fields(data, size, 3);
  const std::string& code = fields[2];
  vb::Variant value;
  if (!CellValue(fields[0], fields[1], value)) return 0;
  xl::IsDateFormat(code);
  const std::string shown = xl::FormatCellText(value, code);
  if (qorfuzz::IsUtf8(code) && qorfuzz::IsUtf8(fields[1]) && !qorfuzz::IsUtf8(shown))
    qorfuzz::Broken("a cell shows broken UTF-8: " + shown);
  return 0;
}

// Date texts: CDate and IsDate on arbitrary text; a date read writes as a text that reads back as
// the same moment.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/vb/convert.h"
#include "platform/vb/errors.h"
#include "platform/vb/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vb::Variant text{std::string(qorfuzz::Bytes(data, size))};
  vb::Variant date;
  try {
    date = vb::CDate(text);
  } catch (const vb::RuntimeError&) {
    if (vb::IsDate(text)) qorfuzz::Broken("CDate refuses a text IsDate takes");
    return 0;
  }
  if (!vb::IsDate(text)) qorfuzz::Broken("IsDate refuses a text CDate reads");
  const double serial = date.AsDateSerial();
  // Years 100 to 9999 (before 1899-12-30 the time counts back from the day's serial).
  if (!(serial > -657435.0 && serial < 2958466.0)) qorfuzz::Broken("CDate gave a date out of range");

  const vb::Variant written{vb::CStr(date)};
  double again = 0;
  if (!vb::TryParseDate(written.AsString(), again))
    qorfuzz::Broken("CStr of a date does not read as a date: " + qorfuzz::Quoted(written.AsString()));
  if (std::fabs(again - serial) > 1.0 / 86400)
    qorfuzz::Broken("CStr of a date reads as another moment: " + qorfuzz::Quoted(written.AsString()));
  vb::Format(date, "yyyy-mm-dd hh:nn:ss dddd aaaa");
  return 0;
}

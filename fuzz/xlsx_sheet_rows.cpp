// A worksheet part read with its plain rows handed straight to the reader of cells and with every
// row as events: both read it or both refuse it, and the sheet holds the same either way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "tests/support/sheet_rows_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view part = qorfuzz::Bytes(data, size);
  const std::string direct = qortest::ReadSheetPartAs(part, xl::xlsx::RowReading::kDirect);
  const std::string events = qortest::ReadSheetPartAs(part, xl::xlsx::RowReading::kEvents);
  if (direct != events) qorfuzz::Broken("the plain rows filled the sheet otherwise:\n" + direct + "\nagainst\n" + events);
  return 0;
}

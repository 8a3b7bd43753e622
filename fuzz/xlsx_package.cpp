// A workbook file of arbitrary bytes, opened as Workbooks.Open reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/workbook_round_trip.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/model/workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = qorfuzz::WriteScratchFile("package.xlsx", qorfuzz::Bytes(data, size));
  xl::Workbook wb;
  std::string error;
  if (xl::ReadXlsx(file, wb, error)) qorfuzz::CheckReadWorkbook(wb);
  return 0;
}

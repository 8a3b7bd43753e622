// A worksheet part read by the general parser alone and by the sheet-data scanner with it, fed in
// pieces of a size the first byte chooses: both read it or both refuse it, and when they read it
// the handler got the same events from both.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/xl/files/read/xlsx_sheet_scanner.h"
#include "platform/xl/files/package/xlsx_xml_stream.h"
#include "tests/support/xml_event_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view part = qorfuzz::Bytes(data + 1, size - 1);
  qortest::XmlEventLog general, scanned;
  const bool generalRead = qortest::ReadPartIntoLog<xl::xlsx::XmlStream>(part, part.size() + 1, general);
  const bool scannedRead = qortest::ReadPartIntoLog<xl::xlsx::SheetPartStream>(part, piece, scanned);
  if (generalRead != scannedRead)
    qorfuzz::Broken(std::string("the scanner ") + (scannedRead ? "read" : "refused") + " a part the parser " +
                    (generalRead ? "read" : "refused"));
  if (generalRead && general.log != scanned.log)
    qorfuzz::Broken("the scanner gave other events than the parser:\n" + scanned.log + "\nagainst\n" + general.log);
  return 0;
}

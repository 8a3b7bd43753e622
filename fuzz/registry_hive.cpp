// A registry hive file of arbitrary bytes, parsed as it stands and, so that the records are
// reached, once more behind a header of each format (code-page-936 text, UTF-8 text) that fits its
// length and checksum. A hive that parses must write and parse again to the same file.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/registry/hive.h"

namespace {

std::string WithHeader(std::string_view body, int format) {
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08lx",
                crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return "QORREG " + std::to_string(format) + " " + std::to_string(body.size()) + " " + crc + "\n" + std::string(body);
}

void Check(std::string_view file) {
  auto hive = reg::Hive::Parse(file);
  if (!hive) return;
  for (const std::string& name : hive->SubkeyNames("")) {
    hive->HasSubkeys(name);
    if (!hive->FindKey(name)) qorfuzz::Broken("a listed subkey is not found");
  }
  const std::string written = hive->Serialize();
  auto again = reg::Hive::Parse(written);
  if (!again) qorfuzz::Broken("a written hive does not parse");
  if (again->Serialize() != written) qorfuzz::Broken("a hive changes when written twice");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = qorfuzz::Bytes(data, size);
  Check(bytes);
  Check(WithHeader(bytes, 1));
  Check(WithHeader(bytes, 2));
  return 0;
}

// The directory of a compound file: arbitrary file bytes read by the project's own directory
// reader, which stands before the compound-file library. It must answer every input in time in
// proportion to its size, and pass on only directories within its bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/xl/files/package/compound_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  xl::CompoundDirectory directory;
  if (!xl::ReadCompoundDirectory(qorfuzz::Bytes(data, size), directory)) return 0;
  if (directory.entries == 0 || directory.entries > xl::kCompoundMaxEntries)
    qorfuzz::Broken("a directory of " + std::to_string(directory.entries) + " entries passed");
  if (directory.linkDepth > xl::kCompoundMaxLinkDepth || directory.linkDepth >= directory.entries)
    qorfuzz::Broken("links " + std::to_string(directory.linkDepth) + " deep passed among " +
                    std::to_string(directory.entries) + " entries");
  return 0;
}

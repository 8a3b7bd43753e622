/*
 * Reads a whole file into a string through stream buffer iterators, which skip no whitespace.
 */
#include "tests/support/file_bytes.h"

#include <fstream>
#include <iterator>

namespace qortest {

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qortest

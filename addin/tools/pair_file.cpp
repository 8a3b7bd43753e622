#include "addin/tools/pair_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/system/files.h"
#include "platform/system/machine.h"
#include "platform/vb/cp936.h"

namespace qor::tools {

std::filesystem::path PairFilePath() { return sys::ProgramFolder() / "MailMerges.txt"; }

std::vector<std::string> LoadPairs() {
  std::vector<std::string> pairs;
  std::ifstream in(PairFilePath(), std::ios::binary);
  if (!in) return pairs;
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Each line in its stored form: no byte of a code page 936 or UTF-8 character is a CR or LF.
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = std::min(bytes.find("\r\n", start), bytes.size());
    if (end > start) pairs.push_back(vb::FromCp936Lossless(std::string_view(bytes).substr(start, end - start)));
    start = end + 2;
  }
  return pairs;
}

bool SavePairs(const std::vector<std::string>& pairs) {
  std::string text;
  for (const std::string& pair : pairs) text += vb::ToCp936Lossless(pair) + "\r\n";
  std::error_code ec;
  return sys::WriteFileAtomically(PairFilePath(), text, ec);
}

}  // namespace qor::tools

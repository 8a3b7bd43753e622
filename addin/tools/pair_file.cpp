#include "addin/tools/pair_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/system/files.h"
#include "platform/system/machine.h"
#include "platform/vb/cp936.h"
#include "platform/vb/strings.h"

namespace qor::tools {

std::filesystem::path PairFilePath() { return sys::ProgramFolder() / "MailMerges.txt"; }

std::vector<std::string> LoadPairs() {
  std::vector<std::string> pairs;
  std::ifstream in(PairFilePath(), std::ios::binary);
  if (!in) return pairs;
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  for (const std::string& line : vb::Split(vb::FromCp936(bytes), "\r\n"))
    if (!line.empty()) pairs.push_back(line);
  return pairs;
}

bool SavePairs(const std::vector<std::string>& pairs) {
  std::string text;
  for (const std::string& pair : pairs) text += pair + "\r\n";
  std::error_code ec;
  return sys::WriteFileAtomically(PairFilePath(), vb::ToCp936(text), ec);
}

}  // namespace qor::tools

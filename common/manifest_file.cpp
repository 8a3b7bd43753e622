#include "common/manifest_file.h"

#include <fstream>
#include <iterator>

#include "common/manifest_texts.h"

namespace qor {
namespace fs = std::filesystem;

bool HasCommonControlsLine(const std::string& text) {
  // The token never spans a line, so a search per line is a search of the text between the breaks.
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.find(kCommonControlsToken) != std::string::npos) return true;
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return false;
}

bool ReplaceManifestFile(const fs::path& file, const std::string& bytes) {
  fs::path aside = file;
  aside += ".new";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(aside, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(aside, file, ec);
  if (ec) fs::remove(aside, ec);
  return !ec;
}

bool ReadManifestFile(const fs::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace qor

#include "common/manifest_file.h"

#include <fstream>
#include <iterator>

#include "common/manifest_texts.h"
#include "platform/system/file_beside.h"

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
  // Written into a new file beside it and put in its place whole: the host's folder may be one
  // others write to, so no name there is written through.
  sys::FileBeside aside(file, ".manifest");
  return aside.Ok() && aside.Write(bytes) && aside.Commit();
}

bool ReadManifestFile(const fs::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace qor

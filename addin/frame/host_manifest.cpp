#include "addin/frame/host_manifest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "addin/frame/addin_state.h"
#include "addin/frame/host_identity.h"
#include "common/manifest_texts.h"
#include "common/file_helpers.h"
#include "common/settings_file.h"
#include "platform/vb/cp936.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

bool HasCommonControlsLine(const std::string& text) {
  // Lines end in CR LF; the token never spans a line, so a search per line is a search of the text
  // between the line breaks.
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

// Writes the new text beside the file and then puts it in the file's place, so that a failed write
// leaves the old manifest as it was.
bool ReplaceFile(const fs::path& file, const std::string& bytes) {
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

}  // namespace

void UpdateExcelManifest() {
  try {
    const xl::Application* app = State().HostApplication;
    std::string folder = HostPath(app);
    if (folder.empty()) return;
    fs::path manifest = fs::path(folder) / "excel.exe.manifest";
    if (!FileExists(manifest)) return;
    std::ifstream in(manifest, std::ios::binary);
    if (!in) return;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool fixed = HasCommonControlsLine(vb::FromCp936(bytes));
    auto resource = ManifestResourceForVersion(static_cast<int>(HostVersionNumber(app)));
    if (!resource) return;
    if (fixed) return;
    if (!ReplaceFile(manifest, vb::ToCp936(ManifestText(*resource)))) return;
    AccessIniFile("write", SettingsFile(), "Serial", "manifest", "no");
  } catch (...) {
    // Reports nothing: the file and the settings stay as they are at that moment.
  }
}

}  // namespace qor

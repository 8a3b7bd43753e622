/*
 * Replaces the host's manifest when its text lacks the common controls line. The folder, the file,
 * its text and the resource for the host's version are checked before the write, and the settings
 * entry comes last, so it records only a replacement that succeeded.
 */
#include "addin/frame/host_manifest.h"

#include <filesystem>

#include "addin/frame/addin_state.h"
#include "addin/frame/host_identity.h"
#include "common/manifest_file.h"
#include "common/manifest_texts.h"
#include "common/file_helpers.h"
#include "common/settings_file.h"
#include "platform/vb/cp936.h"

namespace qor {
namespace fs = std::filesystem;

void UpdateExcelManifest() {
  try {
    const xl::Application* app = State().HostApplication;
    std::string folder = HostPath(app);
    if (folder.empty()) return;
    fs::path manifest = fs::path(folder) / kManifestFileName;
    if (!FileExists(manifest)) return;
    std::string bytes;
    if (!ReadManifestFile(manifest, bytes)) return;
    bool fixed = HasCommonControlsLine(vb::FromCp936(bytes));
    // The cast drops the fraction: "16.0" looks up 16, an unreadable version looks up 0.
    auto resource = ManifestResourceForVersion(static_cast<int>(HostVersionNumber(app)));
    if (!resource) return;
    if (fixed) return;
    if (!ReplaceManifestFile(manifest, vb::ToCp936(ManifestText(*resource)))) return;
    AccessIniFile("write", SettingsFile(), "Serial", "manifest", "no");
  } catch (...) {
    // Reports nothing: the file and the settings stay as they are at that moment.
  }
}

}  // namespace qor

// The host program's application manifest (excel.exe.manifest in the host's folder).
#pragma once

namespace qor {

// Makes sure the manifest beside the Excel program declares the Common Controls version 6
// dependency: a manifest that exists and lacks it is replaced by the text for the host's version,
// and [Serial] manifest = "no" is written to the settings file. Anything else leaves all as it is.
void UpdateExcelManifest();

}  // namespace qor

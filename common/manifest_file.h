// The host program's manifest file as both deliverables examine and rewrite it: the test for the
// Common Controls dependency and the replacement that never leaves a half-written file.
#pragma once

#include <filesystem>
#include <string>

namespace qor {

// The manifest file beside the host program.
inline constexpr const char* kManifestFileName = "excel.exe.manifest";

// True when a line of the text (lines end in CR LF) holds the Common Controls token.
bool HasCommonControlsLine(const std::string& text);
// Writes bytes beside the file and then puts them in its place; false when that failed, with the
// old file left as it was.
bool ReplaceManifestFile(const std::filesystem::path& file, const std::string& bytes);
// Reads the whole file; false when it cannot be read.
bool ReadManifestFile(const std::filesystem::path& file, std::string& bytes);

}  // namespace qor

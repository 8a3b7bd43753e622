// Whether the settings file can take a write: the settings writer skips a file that cannot.
#pragma once

#include <filesystem>

namespace qor {

// A missing file in a folder that takes new files, or a file (not a folder) that can be read, is
// not marked read-only (sys::IsMarkedReadOnly: the file is replaced by renaming a new one over it,
// which its own permissions would not stop) and lies in such a folder.
bool SettingsFileWritable(const std::filesystem::path& filePath);

}  // namespace qor

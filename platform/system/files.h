// File writes that either complete or leave the old file in place.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace sys {

// Writes data to a temporary file beside path, flushes it to disk and renames it over path.
// On failure path is unchanged, the temporary file is removed and false is returned with ec set.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data,
                         std::error_code& ec);

// Puts a finished file (written beside path) in the place of path: flushes it to disk, renames it
// over path and flushes the folder, so that after a crash path is the old file or the new one,
// whole. On failure path is unchanged, the finished file is left to the caller, and false is
// returned with ec set.
bool ReplaceWithFinishedFile(const std::filesystem::path& finished, const std::filesystem::path& path,
                             std::error_code& ec);

}  // namespace sys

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

}  // namespace sys

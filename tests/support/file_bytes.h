// The whole content of a file, for tests that check what was written.
#pragma once

#include <filesystem>
#include <string>

namespace qortest {

// The bytes of the file as they are; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);

}  // namespace qortest

// "MailMerges.txt" in the program folder: the field-to-cell pairs of the template fill, one
// "<field item>→<address>" a line in code page 936 (a line the code page cannot hold in its lossless
// form, vb::ToCp936Lossless), every line ending in CR LF.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qor::tools {

inline constexpr const char* kPairArrow = "→";

std::filesystem::path PairFilePath();

// The file's non-empty lines; nothing when it is missing or cannot be read.
std::vector<std::string> LoadPairs();

// Writes the whole list afresh, atomically (an old file stays whole when writing fails). False when
// the file could not be written.
bool SavePairs(const std::vector<std::string>& pairs);

}  // namespace qor::tools

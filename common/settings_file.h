// The settings file "TimeData.db": the options of the tools and dialogs as a private-profile text
// file in code page 936. A name or value the code page cannot hold is kept in the lossless form
// (vb::ToCp936Lossless: UTF-8 behind the byte FF), so every text reads back as it was written, and a
// text of the code page keeps its bytes. AccessIniFile is the one way to read and change it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vb/variant.h"

namespace qor {

inline constexpr std::string_view SettingsFileName = "TimeData.db";

// The settings file of the program folder: every section but the field captions is kept there.
std::filesystem::path SettingsFile();

// mode (compared exactly, letter case included):
//   "readpart" the key's value, cut to 9,999 bytes; value (the default) when it is missing or empty
//   "readall"  the section's entries joined by ","; value when the section is missing or empty
//   "write"    stores value under the key, creating file, section and key as needed
//   "delpart"  removes the key
//   "delall"   removes the section with all its keys
// The reading modes return a String, every other call Empty. Nothing is reported: a file that
// cannot be read gives the defaults, a write that cannot be made is skipped. Any other mode does
// nothing.
vb::Variant AccessIniFile(std::string_view mode, const std::filesystem::path& filePath,
                          std::string_view section, std::string_view key, std::string_view value);

// The keys of one section stored together, as "write" stores each, for a caller that tells the
// person whether a save was kept: true when the file holds every value afterwards (written, flushed
// and put in place, or there already); false when it could not take them (marked read-only or
// immutable, a folder in its place, a failed write, flush or rename, a full disk), and then the
// file is as it was. AccessIniFile's own writes stay silent.
bool WriteIniKeys(const std::filesystem::path& filePath, std::string_view section,
                  const std::vector<std::pair<std::string, std::string>>& keys);

// The entries of a section read, each ended by a NUL, made into one text: a NUL adds a "," (unless
// the text already ends with one), the last character is left out, blanks at both ends are dropped
// and then one "," at the end.
std::string JoinSectionEntries(std::string_view sectionText);

}  // namespace qor

// What tells a settings file of this system from any other file, for a restore that must not put
// another file (a database, a picture, another program's text) in the place of "TimeData.db".
#pragma once

#include <filesystem>

namespace qor {

// Whether the file is a settings file of this system: a regular file the settings accessor reads
// whole, of text without NUL bytes, each line of which is blank, a comment (";"), a "[section]" or a
// "key=value" line, holding at least one section the system keeps (compared as the accessor compares
// section names, A–Z without regard to letter case).
bool IsSettingsFileOfThisSystem(const std::filesystem::path& file);

}  // namespace qor

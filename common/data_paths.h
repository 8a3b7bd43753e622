// Where the shared files lie. Every shared file is one of three folders plus a fixed name: the
// program folder, the network data folder (stored enciphered in the registry value pathIntel), and
// the data folder, which is the program folder or, in network mode, the network data folder.
//
// The getters return an empty text when the file or folder is not available, and never raise.
// Four of them cache what they found in RuntimeState() (runtime_state.h); an empty result is not
// cached, so a missing file is looked for again at the next call.
#pragma once

#include <string>

namespace qor {

inline constexpr const char* kSystemDatabaseName = "QORBase.db";
inline constexpr const char* kRecordDatabaseName = "Data.db";
inline constexpr const char* kSettingsFileName = "TimeData.db";

// The folder of the running deliverable, with a trailing separator.
std::string ProgramFolder();
// The deciphered folder of pathIntel, unchanged; empty when the value is missing, is not enciphered
// text, or names no existing folder.
std::string NetworkDataFolder();
// The deciphered folder of pathIntel whether or not it exists now; empty when the value is missing or
// is not enciphered text.
std::string StoredNetworkDataFolder();

// The path when the file there is a whole system database (it opens and passes the integrity
// check), else an empty text.
std::string WholeSystemDatabase(const std::string& path);

// The program folder's system database; never follows network mode. A file that is not a whole
// system database (opens and passes the integrity check) counts as missing.
std::string GetLocalSystemDatabasePath();
// The current system database: the program folder's, or the network data folder's in network mode.
std::string GetSystemDatabasePath();
// The current record database. A cached path whose file has gone since is forgotten and looked
// for again.
std::string GetRecordDatabasePath();
// The settings file that holds the field captions (not cached).
std::string GetSettingsFilePath();
// The data folder: with a trailing separator in local mode; in network mode the network data
// folder as stored (callers add the separator when it is missing).
std::string GetDataFolder();
// The same as GetDataFolder.
inline std::string DataFolder() { return GetDataFolder(); }

// A folder text with a trailing separator.
std::string WithSeparator(const std::string& folder);

}  // namespace qor

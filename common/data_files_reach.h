// Whether a command can reach the data files it reads and writes. A database that cannot be opened
// (its folder gone with the share or the network, the file locked, damaged or no database) is an
// error the command names, never a table without rows: each command that works on the data folder
// asks here before it reads anything, and ends when the answer is no.
#pragma once

#include <string>

namespace qor {

// The text that tells a person which folder or file cannot be reached and that nothing was read or
// written.
std::string UnreachableDataText(const std::string& name, bool folder);

// The data folder (in network mode the network data folder as stored, whether or not it exists
// now), its system database (in local mode when there is one) and its record database (when there
// is one) are looked at; the first that cannot be reached is named in a message box and the answer
// is false.
bool DataFilesReachable();

// The same for a command on the sheet of a table. The personal tables lie in the program folder's
// system database and need nothing of the data folder: for them that file alone is looked at.
bool DataFilesReachableFor(const std::string& table);

}  // namespace qor

// Backup and restore of the three system files of the data folder (QORBase.db, Data.db and
// TimeData.db): a backup is a dated copy in the "backup" subfolder of the folder the chosen file lies
// in (the data folder, or the other folder it was picked from), the two databases compacted first; a
// restore copies a chosen dated copy back over the data folder's file of the same name, a database
// only from a copy that holds a database of its kind (the system database's tables, or none of them
// for the record database), the replaced database kept beside it until the restored one opened.
//
// Nothing is ever replaced before its replacement has been written and checked, and other computers
// may go on using the files meanwhile: a dated copy of a database is taken through the database as
// one consistent state, written aside, checked and renamed; a live database is compacted, or takes
// a checked dated copy's content, in one transaction of its own file, so that a program saving into
// it waits and loses nothing. On any failure the live file stays as it was and the failure is
// reported.
#pragma once

#include <string>
#include <string_view>

namespace qor {

// The ribbon commands "数据备份" and "数据还原".
void BackupDataFile();
void RestoreDataFile();

enum class CompactResult {
  Compacted,  // the data folder holds the compacted database; the backup folder its dated copy
  Refused,    // a notice told the user why nothing was done
  Failed,     // the compaction did not complete; the database is as it was, no dated copy is left
};

// Compacts the data folder's file that bears the chosen file's name in place, keeping a dated copy
// of the uncompacted file in the backup folder.
CompactResult CompactDatabaseFile(std::string_view dataFolder, std::string_view chosen);
// Compacts source into the new file target; asks before replacing an existing target. True when
// the compacted file was written and passed its check.
bool CompactJetDatabase(std::string_view source, std::string_view target);

// The dated name of a backup ("QORBase2025-01-31.db" for QORBase.db on 31 January 2025).
std::string BackupFileName(std::string_view fileName, double dateSerial);
// The name a dated copy restores to: for extension db the name less its last 13 characters
// (date and ".db"), for mdb less 14, followed by "." and the lower-cased extension; a name of 13
// (or 14) characters or fewer stays whole.
std::string RestoreFileName(std::string_view fileName);

}  // namespace qor

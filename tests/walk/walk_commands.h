// The rows of the walk's tables: the commands in one list per subsystem behind the ribbon, the
// faults in one list per kind; each table is its lists' concatenation, in this order.
#pragma once

#include <string>
#include <vector>

#include "tests/walk/walk_tables.h"

namespace qortest {

std::vector<WalkCommand> RecordCommands();    // the record operations, output and checks on a record sheet
std::vector<WalkCommand> CellToolCommands();  // the cell tools that run without a dialog
std::vector<WalkCommand> DialogToolCommands();  // the tools with a dialog that change the sheet in place, live input
std::vector<WalkCommand> PrintMailSystemCommands();  // printing, mail, the board's settings, the system's files
std::vector<WalkCommand> FileCommands();  // the commands that write a person's files into a folder
std::vector<WalkCommand> RecordListCommands();  // the record system's lists, templates and settings, and its sheet kinds

std::vector<WalkFault> PersonFaults();  // the sheets, names, texts and data files as a person leaves them
std::vector<WalkFault> DataFolderFaults();  // the data folder of network mode gone
std::vector<WalkFault> SelectionFaults();  // a selection over a table's header, filtered rows, part of an array
std::vector<WalkFault> FileFaults();  // the files and the folder a command writes into as a person leaves them
std::vector<WalkFault> BackupFaults();  // the backup's copies as a person leaves them, the person's umask
std::vector<WalkFault> TempFolderFaults();  // links planted at the names a command makes in passing

// The word of a refusal of a change on a protected sheet, the host's or a command's own.
extern const char* const kProtectedWords;

// The date the session's backups bear ("2026-12-17"): the host's clock starts at the local time.
std::string Today();

}  // namespace qortest

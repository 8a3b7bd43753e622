// Whether a command can reach the data files it reads and writes. A database that cannot be opened
// (its folder gone with the share or the network, the file locked, damaged or no database) is an
// error the command names, never a table without rows: each command that works on the data folder
// asks here before it reads anything, and ends when the answer is no. A command that writes a data
// file asks too whether that file may be written: one marked read-only is never written, deleted or
// replaced, and the command names it before it asks or writes anything.
#pragma once

#include <string>
#include <string_view>

namespace qor {

// The text that tells a person which folder or file cannot be reached and that nothing was read or
// written.
std::string UnreachableDataText(const std::string& name, bool folder);
// The text that tells a person which data file is marked read-only and that nothing was written.
std::string ReadOnlyDataText(const std::string& file);

// What keeps the data files from being reached, without a word to the person: the text that names
// the folder or file (UnreachableDataText), or an empty text when they can be reached. The same
// look as DataFilesReachable, for a control that shows it rather than a command that stops.
std::string DataFilesProblem();

// The data folder (in network mode the network data folder as stored, whether or not it exists
// now), its system database (in local mode when there is one) and its record database (when there
// is one) are looked at; the first that cannot be reached is named in a message box and the answer
// is false.
bool DataFilesReachable();

// The data folder alone, for a command that repairs its files (a restore) or copies them as they
// are: in network mode a network data folder that is not there is named in a message box and the
// answer is false.
bool DataFolderReachable();

// Whether the table is one of the personal tables network mode leaves in the program folder's system
// database (看板, 通讯录, 发件箱, 收藏夹, 批量打印, 启动打开文件, 字段宽度, colourset).
bool IsPersonalTable(std::string_view table);

// The same for a command on the sheet of a table. The personal tables lie in the program folder's
// system database and need nothing of the data folder: for them that file alone is looked at.
bool DataFilesReachableFor(const std::string& table);

// Whether a data file may be written: one marked read-only (its mode, sys::IsMarkedReadOnly) is
// named in a message box and the answer is false. A file that is not there yet may be written.
bool DataFileWritable(const std::string& file);

}  // namespace qor

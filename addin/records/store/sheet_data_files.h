// The data files that the record operations 保存, 修改 and 删除 write from a sheet, and the one look
// each takes before it reads, asks or writes anything: the data files reached, and none of those it
// writes marked read-only.
#pragma once

#include <string>
#include <vector>

namespace qor {

// The data files written from the sheet: the program folder's system database for the personal
// tables, the current system database for the definition, rule and list tables and the base-data
// tables, the record database for the sheets of keys and groups; for the item-detail table its
// system database and, with itsRecordTables, the record database too (a save that sets a key up
// anew clears its record table, a deletion of a key drops it). A record database not made yet is
// left out; nothing for a sheet whose table the record operations do not write.
std::vector<std::string> DataFilesOfSheet(const std::string& sheet, bool itsRecordTables);

// Whether the operation on the sheet can go on: the data files it needs reached
// (DataFilesReachableFor) and none of DataFilesOfSheet marked read-only (DataFileWritable), the
// first that fails named in a message box.
bool SheetDataFilesWritable(const std::string& sheet, bool itsRecordTables = true);

}  // namespace qor

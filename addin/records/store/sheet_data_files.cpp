/*
 * Works out which database files a save of a sheet would write, from the sheet's name, then lets
 * the save go on only if each of them can be written.
 */
#include "addin/records/store/sheet_data_files.h"

#include "addin/records/store/item_detail_table.h"
#include "addin/records/store/sheet_kind.h"
#include "common/data_files_reach.h"
#include "common/data_paths.h"
#include "common/db_access.h"

namespace qor {

std::vector<std::string> DataFilesOfSheet(const std::string& sheet, bool itsRecordTables) {
  // Decided before the system path is looked up, so a personal table keeps its file even when that
  // path is empty.
  if (IsPersonalTable(sheet)) return {ProgramFolder() + kSystemDatabaseName};
  const std::string system = GetSystemDatabasePath();
  if (system.empty()) return {};
  std::vector<std::string> files;
  const std::string record = GetRecordDatabasePath();
  if (sheet == kItemDetailTable) {
    files.push_back(system);
    if (itsRecordTables && !record.empty()) files.push_back(record);
    return files;
  }
  // A table of the system database (a list, a rule table, a base-data table) is written there.
  try {
    if (TableExists(system, sheet)) return {system};
  } catch (const std::exception&) {
    // A failed lookup still names the system database, so its writability is tested rather than
    // passed over.
    return {system};
  }
  switch (GetSheetKind(system, sheet)) {
    case BaseDataSheet:
      return {system};
    case GroupInputSheet:
    case GroupRecordSheet:
    case GroupDirectRecordSheet:
    case KeyInputSheet:
    case KeyRecordSheet:
    case KeyDirectRecordSheet:
      if (!record.empty()) files.push_back(record);
      return files;
    default:
      return files;
  }
}

bool SheetDataFilesWritable(const std::string& sheet, bool itsRecordTables) {
  if (!DataFilesReachableFor(sheet)) return false;
  // A sheet of no known kind yields no files and passes; SaveByKind then tells the user it cannot
  // be saved.
  for (const std::string& file : DataFilesOfSheet(sheet, itsRecordTables))
    if (!DataFileWritable(file)) return false;
  return true;
}

}  // namespace qor

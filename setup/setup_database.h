// The set-up program's access to the settings rows (table colourset) of the program folder's system
// database: find the file, read a whole table, write fields of one row. No network mode, no cache,
// and a row is never added.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vb/variant.h"

namespace qor::setup {

// The program folder's QORBase.db when it is a whole system database, else an empty text. Looked
// for anew at every call.
std::string GetSetupDatabasePath();
// All rows of the table ordered by 序号 as a (field, row) array from 0; Empty when the path is empty,
// the table is not in the database, it has no row, or anything fails.
vb::Variant ReadSetupTableRows(const std::string& path, std::string_view table);
// Writes text into field fieldPosition (the column list's entry (columnListEntry, fieldPosition);
// callers pass 0) of the colourset row whose 序号 is row. True when stored; a missing row, a
// missing database or any failure writes nothing and gives False.
bool SetSetupSettingsValue(int row, int columnListEntry, int fieldPosition, std::string_view text);

// The values of a row read by ReadSetupTableRows (row n at index n − 1); Empty beyond the array.
vb::Variant SetupRowValue(const vb::Variant& rows, int row, int fieldPosition);
// The same as text: Null and missing give defaultText.
std::string SetupRowText(const vb::Variant& rows, int row, int fieldPosition, std::string_view defaultText = "");

}  // namespace qor::setup

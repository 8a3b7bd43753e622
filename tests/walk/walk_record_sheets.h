// The sheets of the prepared workbook beyond the key's record sheet and the person's own sheet: an
// input sheet made from a template with its record sheet, the record sheet of a key whose template
// row names no file, a list and a system table opened on sheets, and a key named with odd characters;
// and the definitions of their keys in the data folder.
#pragma once

#include <string>

#include "platform/xl/model/workbook.h"
#include "tests/support/temp_machine.h"
#include "tests/walk/walk_tables.h"

namespace qortest {

// The name of the sheet of a kind this file prepares.
std::string WalkSheetName(SheetKind kind);

// The keys, their items, templates, rules and record tables, the list's and the system table's rows.
void DefineWalkKeys(const TempMachine& machine);

// Adds the sheets to the person's workbook, protected as the variant asks.
void AddWalkSheets(xl::Workbook& book, const WorkbookVariant& variant);

}  // namespace qortest

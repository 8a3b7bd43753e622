// The save of a group's input sheet: like the key input save, with the group's first key stored by
// group (按分组) standing for the group's items and template, the record count taken from all record
// areas, and the stored records checked afterwards against the rules of the key each one names.
#pragma once

#include <string>

#include "addin/records/store/sheet_kind.h"

namespace qor {

// sheetName: the group G, whose sheets G and G记录 are open. sheetKind is handed on to the writers.
// True only when the records were written to the record table.
bool SaveGroupInputSheet(std::string& sheetName, SheetKind& sheetKind);

}  // namespace qor

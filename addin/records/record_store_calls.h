// Hands the record store's routines to the ribbon, which is linked before the record store: called
// once when the add-in's class is created.
#pragma once

namespace qor {

// The key box of the ribbon then opens the chosen key (LoadChosenKey) and makes its record table
// (GenerateRecordTable); the ribbon's record commands and the event sink's column widths reach
// their routines.
void InstallRecordStoreCalls();

}  // namespace qor

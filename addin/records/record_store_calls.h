// Hands the routines of the record subsystems (store, templates, editing, query, output) to the
// ribbon, which is linked before them, record editing's routines to the store and the templates, and
// record output's value formatter to the store's tolerance alerts: called once when the add-in's class
// is created.
#pragma once

namespace qor {

// The key box of the ribbon then opens the chosen key (LoadChosenKey) and makes its record table
// (GenerateRecordTable); the ribbon's record commands and the event sink's column widths reach
// their routines; the saves mark values through the tolerance check, "文件浏览" opens the viewers and "查询"
// opens the query dialog.
void InstallRecordStoreCalls();

}  // namespace qor

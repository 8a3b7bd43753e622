// The command "清除数据": the sheet records are entered on made empty for a new record. An input
// sheet (or its record sheet) gets its input sheet replaced by a fresh copy of its template; a
// record sheet without template gets its data area cleared. Nothing is deleted from a database.
#pragma once

namespace qor {

// Works on the active sheet of the active workbook. However it ends, screen updating and alerts
// are on and EventsSuspended is False afterwards.
void ClearSheetData();

}  // namespace qor

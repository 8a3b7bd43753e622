// Column widths kept per sheet name in table 字段宽度 of the program folder's system database: the
// command "记录列宽" stores the active sheet's widths, and every sheet builder asks for them again.
//
// It lives with the store, its first user: the tables shown on sheets and the input sheets take the
// saved widths when they are built.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace xl {
class Worksheet;
}

namespace qor {

inline constexpr const char* kColumnWidthTable = "字段宽度";

// The command "记录列宽": stores the widths of the active sheet's columns, one row per column of the
// sheet's table or per item row of its key, replacing the set stored under the sheet's name. It
// tells the user the outcome itself.
void SaveColumnWidths();

// The set stored for a sheet name as a (field, row) array, rows in 序号 order; Empty when there is
// none, when the program folder's system database is missing, or on any failure. The workbook name
// counts only for the sheet 多级联动规则设置.
vb::Variant GetSavedColumnWidths(const std::string& workbookName, const std::string& sheetName);

// Applies a set: row i (from 0) gives column i + 1 the number at the start of its width field
// (field 4). A width the host refuses is skipped.
void ApplySavedColumnWidths(xl::Worksheet& sheet, const vb::Variant& widths);

}  // namespace qor

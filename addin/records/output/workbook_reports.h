// The workbook report writer: one workbook per group of records, copied from the key's or group's
// workbook template, filled by the output rules, then saved, printed, exported and closed.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace qor {

// outputRules: the OutputRule rows (field, row) of the key or group, field 1 of row 0 naming the
// template. rows: OutputRows (row, column) from 1. sheetKind: 3, 4, 6 or 7. The caller sets
// EventsSuspended around the call.
void WriteWorkbookReports(const vb::Variant& outputRules, const vb::Variant& rows, int sheetKind, const std::string& key);

}  // namespace qor

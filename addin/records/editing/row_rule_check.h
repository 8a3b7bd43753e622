// The tolerance check of the data rows of a record sheet: every filled cell is compared with the
// limits of the item its column stands for and marked (comment, fill) by the alert flags. On a
// group's record sheet each row brings its own key, found in the column of the group's first input
// rule; a row whose key cell is empty is named to the user and ends the check.
#pragma once

#include <string>

#include "addin/records/store/sheet_kind.h"
#include "platform/vb/variant.h"

namespace qor {

// sheetName: the active sheet, on which the marks are made. key: for kinds 3 and 4 a key of the
// group, used to find the template; for kinds 6 and 7 the sheet's key. block: the values of the
// data rows, (row, column) from 1, row 1 being sheet row 2. alertFlags: ToleranceAlertFlags; a
// first "1" is made "0" (no pop-ups from this check). Other kinds do nothing. The template lookups
// and key messages run whatever the validation switch says; only the cell checks follow it.
void CheckRowsAgainstRules(const std::string& sheetName, const std::string& key, const vb::Variant& block,
                           const std::string& alertFlags, SheetKind kind);

}  // namespace qor

// The cell walkers of the sheet validation. On an input sheet (kinds 2 and 5) the record cells are
// those the input rules of the sheet's template name: the area of each rule 记录m holds item m, the
// block of 记录更多 holds one row per multi-row item of the key. On a record sheet (kinds 3, 4, 6,
// 7) every cell of the data rows is checked, column c against item c. The definition pass hands
// each cell to the field check; the tolerance pass of input sheets to the tolerance check of its
// item's rule (that of record sheets is CheckRowsAgainstRules).
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace qor {

// inputRules: the rows of 录入规则设置 (column, row) of the sheet; on a group input sheet (kind 2)
// the rows of the template of the group's key are read instead. alertFlags: ToleranceAlertFlags.
// Other kinds than 2 and 5 do nothing.
void CheckInputSheetFields(const std::string& sheetName, const std::string& key, const vb::Variant& inputRules,
                           const std::string& alertFlags, int kind);
// Runs only while the validation switch is on; reads the alert flags itself and shows no pop-ups.
// On a group input sheet each row's key stands in the first column of the first rule's area.
void CheckInputSheetTolerance(const std::string& sheetName, const std::string& key, const vb::Variant& inputRules,
                              int kind);
// block: the values of the data rows, (row, column) from 1, row 1 being sheet row 2.
void CheckRecordSheetFields(const std::string& sheetName, const std::string& key, const vb::Variant& block,
                            const std::string& alertFlags, int kind);

}  // namespace qor

// The check of an entered value against its item's tolerances belongs to record editing, which is
// linked after the store: editing hands it over when the add-in starts (InstallRecordEditingCalls).
// Until then the input-sheet saves write their values unmarked.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace qor {

using CellToleranceCheck = void (*)(std::string entry, long row, int column, const vb::Variant& ruleRows,
                                    const vb::Variant& colourRows, const std::string& alertFlags,
                                    const std::string& sheetName);
void SetCellToleranceCheck(CellToleranceCheck check);

// Runs the check handed over, with the arguments of CheckCellTolerance; nothing when none was.
void CheckSavedCellTolerance(std::string entry, long row, int column, const vb::Variant& ruleRows,
                             const vb::Variant& colourRows, const std::string& alertFlags,
                             const std::string& sheetName);

}  // namespace qor

/*
 * Holds one function pointer that SetCellToleranceCheck replaces and CheckSavedCellTolerance
 * calls, so the store needs no link-time reference to the check itself.
 */
#include "addin/records/store/editing_calls.h"

#include <utility>

namespace qor {
namespace {

CellToleranceCheck& HandedCheck() {
  static CellToleranceCheck check = nullptr;
  return check;
}

}  // namespace

void SetCellToleranceCheck(CellToleranceCheck check) { HandedCheck() = check; }

void CheckSavedCellTolerance(std::string entry, long row, int column, const vb::Variant& ruleRows,
                             const vb::Variant& colourRows, const std::string& alertFlags,
                             const std::string& sheetName) {
  // The pointer starts null, and setting null again turns the check off.
  if (CellToleranceCheck check = HandedCheck())
    check(std::move(entry), row, column, ruleRows, colourRows, alertFlags, sheetName);
}

}  // namespace qor

/*
 * Swaps an area's validation for a new rule and rolls back when that fails.
 */
#include "addin/input/validation_replace.h"

#include <vector>

#include "platform/xl/model/range.h"
#include "platform/xl/model/validation.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

void ReplaceValidation(const xl::Range& area, const std::function<void(const xl::Validation&)>& setUp) {
  xl::Worksheet& sheet = area.Parent();
  // A copy of the whole sheet's rules, taken before Delete changes them.
  const std::vector<xl::ValidationRule> before = sheet.Validations();
  try {
    const xl::Validation v = area.Validation();
    v.Delete();
    setUp(v);
  } catch (...) {
    sheet.Validations() = before;
    throw;
  }
}

}  // namespace qor

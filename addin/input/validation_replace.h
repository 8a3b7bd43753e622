// Replacing the data validation of a user's area: the area's old rules are deleted and the new one
// is added; when the host refuses the new one, the sheet's rules go back to what they were, so that
// a refused rule never costs the area the one it had.
#pragma once

#include <functional>

namespace xl {
class Range;
class Validation;
}  // namespace xl

namespace qor {

// Deletes the area's validation and hands the validation object to setUp, which adds the new rule
// and sets its properties. A failure of either gives the old rules back and goes on to the caller.
void ReplaceValidation(const xl::Range& area, const std::function<void(const xl::Validation&)>& setUp);

}  // namespace qor

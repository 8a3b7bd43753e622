// The commands of the plain ribbon buttons, by control id: the one table that routes a button to
// its tool window or routine.
#pragma once

#include <string_view>

namespace qor {

// Runs the command of the button with controlId (exact, case-sensitive). Returns False when the
// command ends without a ribbon refresh (its own refusals); True otherwise, also for an id
// without a command. Every step is guarded: a failing step is skipped and the next one runs.
bool RunButtonCommand(std::string_view controlId);

// Whether the table has a command for controlId.
bool HasButtonCommand(std::string_view controlId);

// Whether the command of controlId does its whole work: False for an id without a command and for
// a command whose window or routine has not been handed over (its own checks still run).
bool ButtonTargetBuilt(std::string_view controlId);

}  // namespace qor

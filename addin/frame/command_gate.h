// The gate in front of every ribbon command that does work: the command preconditions, then, until
// the start-up login has passed in this session, the login. The callers run it first and end at
// once, with no state change and no ribbon refresh, when it refuses.
#pragma once

namespace qor {

// True when the command may run. A refusal has told the user why (through the step that refused).
bool RunCommandGate();

// The contact window "联系作者", modal, once the system library has handed it over (SystemCalls).
void ShowContactWindow();

}  // namespace qor

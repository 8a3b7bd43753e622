// DoEvents: the program lets what waits run before it goes on, as a long run does between its
// steps so that its window stays alive.
#pragma once

namespace forms {

// Fires the timers of the system clock that are due, then lets the UI driver do what a person did
// meanwhile (the script's actions for this yield).
void DoEvents();

}  // namespace forms

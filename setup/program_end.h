// The end of the set-up program: every window goes and no further code of the program runs. The
// routines of the program return at once once it has ended; the program's main loop then exits.
#pragma once

#include <functional>

#include "platform/forms/form.h"

namespace qor::setup {

// The program's name: its file, its single-instance lock, its desktop launcher.
inline constexpr const char* kSetupProgramName = "QORRepair";

// Every window of the program registers itself, so that the end can unload what is loaded.
void RegisterProgramWindow(forms::Form& window);
// A window that goes before the program ends (one made for a single dialog) takes itself out,
// so that the end never reaches a window that no longer exists.
void UnregisterProgramWindow(forms::Form& window);
// Takes the program's single-instance lock. False when the program is to end: another copy runs
// (it ends without a word), or the lock file cannot be made, which it says, naming the folder it
// cannot write, and the program then ends with a non-zero status.
bool TakeProgramLock();
// The status the program ends with: 0, or 1 once it stopped for a failure it told the person.
int ProgramExitStatus();

// Ends the program: unloads its windows (their own unload handlers do not run again into the
// end) and lets the single-instance lock go.
void EndProgram();
bool ProgramEnded();
// Called once when the program ends (the tests and the script runner watch it).
void SetProgramEndObserver(std::function<void()> observer);
// A new run of the program in the same process (tests).
void ResetProgramEnd();

}  // namespace qor::setup

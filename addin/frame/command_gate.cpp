/*
 * Runs the preconditions first and asks for the login only while LoginPassed is empty; an
 * exception in either step counts as a refusal, so failure never lets a command through.
 */
#include "addin/frame/command_gate.h"

#include "addin/frame/addin_state.h"
#include "addin/frame/system_calls.h"
#include "common/command_preconditions.h"

namespace qor {

void ShowContactWindow() { pending::CallIfSet(pending::System().showContactWindow); }

bool RunCommandGate() {
  try {
    AddinState& state = State();
    if (!CheckCommandPreconditions(state.HostApplication, ShowContactWindow)) return false;
    if (!state.LoginPassed.empty()) return true;
    return pending::CheckSessionLogin();
  } catch (...) {
    return false;
  }
}

}  // namespace qor

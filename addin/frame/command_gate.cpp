#include "addin/frame/command_gate.h"

#include "addin/frame/addin_state.h"
#include "addin/system/frm_author.h"
#include "addin/system/session_login.h"
#include "common/command_preconditions.h"
#include "platform/forms/constants.h"

namespace qor {

void ShowContactWindow() {
  Frm_Author author;
  author.Show(forms::vbModal);
}

bool RunCommandGate() {
  try {
    AddinState& state = State();
    if (!CheckCommandPreconditions(state.HostApplication, ShowContactWindow)) return false;
    if (!state.LoginPassed.empty()) return true;
    return CheckSessionLogin();
  } catch (...) {
    return false;
  }
}

}  // namespace qor

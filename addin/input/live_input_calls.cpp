#include "addin/input/live_input_calls.h"

#include "addin/frame/pending_calls.h"
#include "addin/input/frm_input_set.h"

namespace qor {

void InstallLiveInputCalls() {
  pending::LiveInputCalls calls;
  calls.showInputSettings = &ShowInputSettings;
  pending::SetLiveInputCalls(calls);
}

}  // namespace qor

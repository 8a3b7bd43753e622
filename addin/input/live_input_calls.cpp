#include "addin/input/live_input_calls.h"

#include "addin/frame/pending_calls.h"

namespace qor {

void InstallLiveInputCalls() {
  pending::LiveInputCalls calls;
  pending::SetLiveInputCalls(calls);
}

}  // namespace qor

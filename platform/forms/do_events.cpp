/*
 * Timer handlers have finished before the UI driver takes its turn.
 */
#include "platform/forms/do_events.h"

#include "platform/forms/ui_driver.h"
#include "platform/system/clock.h"

namespace forms {

void DoEvents() {
  sys::Clock::Instance().RunDueTimers();
  ActiveUiDriver().Yield();
}

}  // namespace forms

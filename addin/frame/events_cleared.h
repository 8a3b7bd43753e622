// A guard for the routines that suspend host events while they write: EventsSuspended is clear again
// however the routine ends.
#pragma once

#include "addin/frame/addin_state.h"

namespace qor {

// Clears EventsSuspended when it goes out of scope: a routine that sets the flag, or runs while its
// caller has set it, leaves it clear on every way out, a failure's included.
struct EventsClearedAtEnd {
  EventsClearedAtEnd() = default;
  EventsClearedAtEnd(const EventsClearedAtEnd&) = delete;
  EventsClearedAtEnd& operator=(const EventsClearedAtEnd&) = delete;
  ~EventsClearedAtEnd() { State().EventsSuspended = false; }
};

}  // namespace qor

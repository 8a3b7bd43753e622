// STAND-IN, to be removed when the platform's yields land (platform/forms/do_events.h and
// platform/system/clock.h): message processing and the blocking pause under the names they get.
#pragma once

#include <cstdint>

#include "platform/system/clock.h"

namespace forms {
inline void DoEvents() { sys::Clock::Instance().RunDueTimers(); }
}  // namespace forms
namespace sys {
inline void Sleep(std::int64_t ms) { Clock::Instance().Advance(ms); }
}  // namespace sys

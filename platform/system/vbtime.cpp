/*
 * Reads sys::Clock afresh for each call and keeps the part asked for.
 */
#include "platform/system/vbtime.h"

#include <cmath>

#include "platform/system/clock.h"
#include "platform/vb/dates.h"

namespace vb {

Variant Now() { return Variant::Date(sys::Clock::Instance().Now()); }

Variant Date() { return Variant::Date(DayPart(sys::Clock::Instance().Now())); }

// The 1e-6 keeps a time stored a hair below a whole second, such as 4.9999999, from being floored
// to 4.
Variant Time() {
  // Whole seconds, as VB's Time shows them.
  return Variant::Date(std::floor(TimePart(sys::Clock::Instance().Now()) * 86400.0 + 1e-6) / 86400.0);
}

double Timer() { return TimePart(sys::Clock::Instance().Now()) * 86400.0; }

}  // namespace vb

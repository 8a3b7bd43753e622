// VB's clock functions, read from the system clock (virtual in tests).
#pragma once

#include "platform/vb/variant.h"

namespace vb {

// Now: the local date and time as a Date.
Variant Now();
// Date: today (the time part 0). Time: the time of day (the date part 0).
Variant Date();
Variant Time();
// Timer: seconds since midnight, with fractions.
double Timer();

}  // namespace vb

// The marquee of the bottom bar: its pace and where one step puts its text.
#pragma once

#include <cstdint>

namespace qor {

// Steps per second kept from 1 to 50; anything else (0, past 50, or negative, which would give a
// negative interval) becomes 5, in the caller's field itself. Returns the interval in ms: 1000 /
// speed rounded half to even.
long MarqueeInterval(std::int16_t& speed);

// Where the text stands after one step in a box of boxWidth, by mode: 0 to the right, re-entering
// from the left; 1 to the left, re-entering at the right with 100 showing; 2 centred; any other
// mode leaves it. All in twips.
long MarqueeLeft(int mode, long left, long textWidth, long boxWidth);

}  // namespace qor

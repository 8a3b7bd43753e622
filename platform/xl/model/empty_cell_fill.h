// Filling the empty cells of an area with one value, as one write of the area: what a person does
// by selecting an area's blanks, typing a value and confirming it into all of them at once.
#pragma once

namespace vb {
class Variant;
}

namespace xl {

class Range;

// Writes value (as Range.Value takes it) into every cell of each area of range that holds nothing
// at all: no value and no formula (a formula giving "" holds something). The other cells keep
// their values and formulas, and so do the cells a merged area covers but its top left one. Each
// area that had an empty cell is one write: one SheetChange for the whole area, however many of its
// cells were empty; an area without one is not written. Locked empty cells of a protected sheet
// refuse the area's write (HostError) before anything of it is written.
void FillEmptyCells(const Range& range, const vb::Variant& value);

}  // namespace xl

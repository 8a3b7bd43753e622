// The dynamic-list stage of the selection change: the definitions of the active workbook and the
// event's sheet are tried in 序号 order on the one selected cell until a builder has dealt with it.
// The frame runs it while [movelist] movelistcheck is 1 and one cell is selected.
#pragma once

namespace xl {
class Range;
class Worksheet;
}

namespace qor {

// False ends the selection-change handler (a sheet whose protection the add-in cannot lift).
bool RunDynamicListStep(xl::Worksheet& sheet, const xl::Range& target);

}  // namespace qor

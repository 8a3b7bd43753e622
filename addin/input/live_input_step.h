// The live-input stage of the selection change: by the live-input mode, which pop-up goes and which
// comes at the selected cell, and whether the handler goes on to its next stage. The pop-ups are
// placed with their top-left corner at the bottom-right corner of the target's first cell.
#pragma once

#include <string>

namespace xl {
class Range;
class Worksheet;
}

namespace qor {

struct ScreenPoint {
  long x = 0;
  long y = 0;
};
// The screen pixel of the bottom-right corner of the target's first cell at the window's zoom.
ScreenPoint PopupPointOf(const xl::Range& target);

// The single-column pop-up at the cell, when a rule of the mode holds it and its list has items.
void ShowSingleInputList(const std::string& databasePath, xl::Worksheet& sheet, const xl::Range& target, int mode);
// The multi-column pop-up, modeless, at the cell (ManyDataTableName names its table).
void ShowMultiInputList(xl::Worksheet& sheet, const xl::Range& target, int mode);
// Unloads the single-column pop-up, and the multi-column one when it is loaded.
void UnloadInputPopups();

// The stage itself; false ends the selection-change handler (no later stage runs).
bool RunLiveInputStep(xl::Worksheet& sheet, const xl::Range& target);

}  // namespace qor

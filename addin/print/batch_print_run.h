// The batch print run: every file of the batch print list printed by its kind, the progress on the
// notice window, which a press on it (or the toggle) interrupts, and the rows' new states written
// back at the end.
#pragma once

namespace qor {

// Started by the pressed batch print toggle; returns when the run ended or was interrupted, with
// BatchPrintOn clear. A start while a run is yielding returns at once.
void RunBatchPrint();

}  // namespace qor

// The toggle "隐藏空行" on the input sheet of a key or of a group: while pressed, the rows of the
// record areas of the sheet's input rules that no entry needs are hidden; released, they are shown
// again. On a group's sheet the filled run of the first rule's area and the row below it stay
// visible; on a key's sheet each numbered area keeps its top row, and the block 记录更多 keeps one
// row per multi-row item.
#pragma once

namespace qor {

// pressed: the toggle's new state (not changed here).
void HideEmptyRows(bool& pressed);

}  // namespace qor

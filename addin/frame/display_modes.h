// The display modes of the host window, the items of the kanban window's display menu:
// 0 "全屏显示", 1 "显示选项卡", 2 "显示选项卡和命令", 3 "全部显示".
#pragma once

namespace qor {

// Switches the host window to a display mode. Any other value changes nothing but the screen
// updating and event switches, which always end switched on.
void SetHostDisplayMode(int mode);

// Brings the window of the active workbook to the front and presses Escape once.
void ActivateWorkbookWindowAndEscape();

}  // namespace qor

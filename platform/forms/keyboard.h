// Keys pressed on the desktop: a hot key that holds the key takes it first (WM_HOTKEY through the
// window's present procedure); else KeyDown and KeyPress go to the focused control of the frontmost
// form that has one (a list box then moves its current entry with Up and Down), and KeyUp goes to whatever has
// the focus when the key is released. A form without a focused control does not take keys.
#pragma once

namespace forms {

// True when a hot key or a form took the key; false when it goes on to the window below (the
// spreadsheet). keyCode: a virtual-key code (vbKeyUp, vbKeyReturn, …).
bool PressKey(int keyCode);

}  // namespace forms

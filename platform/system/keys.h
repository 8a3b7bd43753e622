// Key state of the keyboard. There is no keyboard to ask: the host program (from its script or
// terminal) and tests say which modifier keys are held.
#pragma once

namespace sys {

// True while the Ctrl key counts as held (GetKeyState(VK_CONTROL) negative).
bool IsCtrlHeld();
void SetCtrlHeld(bool held);

}  // namespace sys

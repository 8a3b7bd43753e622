// The hot keys of the multi-column pop-up in WPS: Up, Down, Escape and Enter are registered for the
// pop-up's window, whose procedure is replaced by PopupHotKeyProc while it is open; the procedure
// turns their WM_HOTKEY messages into the pop-up's keywps and hands every other message to the
// saved procedure.
#pragma once

#include <string>

#include "platform/forms/window_messages.h"

namespace qor {

// The virtual-key code of a key name (the text after its last "+"): "A"-"Z", "0"-"9", "Num 0"-
// "Num 9", "F1"-"F12", "Space", "Enter", "Escape", "vbKeyLeft/Up/Right/Down"; 0 for anything else.
int KeyNameToVirtualKey(const std::string& name);

// The replacement window procedure of the pop-up.
long PopupHotKeyProc(forms::Form& window, int message, long wParam, long lParam);

// Installs the procedure on the window (keeping the one it replaces) and registers the four keys
// (ids 1 to 4, no modifier); every step runs even when one fails.
void InstallPopupHotKeys(forms::Form& window);
// Puts the saved procedure back when this window's was replaced, and unregisters the four keys.
void RemovePopupHotKeys(forms::Form& window);

}  // namespace qor

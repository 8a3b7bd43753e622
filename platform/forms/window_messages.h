// Window messages of a form: its window procedure, which code may replace as SetWindowLong with
// GWL_WNDPROC does, and the hot keys registered for it, which reach it as WM_HOTKEY.
#pragma once

#include <functional>

namespace forms {

class Form;

inline constexpr int WM_HOTKEY = 0x0312;
inline constexpr int MOD_ALT = 1;
inline constexpr int MOD_CONTROL = 2;
inline constexpr int MOD_SHIFT = 4;

// A window procedure: (window, message, wParam, lParam) → result.
using WindowProcedure = std::function<long(Form&, int, long, long)>;

// Installs a window procedure and gives back the one it replaces (the form's default one answers
// every message with 0).
WindowProcedure SetWindowProc(Form& window, WindowProcedure procedure);
// Hands a message to a window procedure (CallWindowProc); an empty one answers 0.
long CallWindowProc(const WindowProcedure& procedure, Form& window, int message, long wParam,
                    long lParam);
// Sends a message to the window's present procedure.
long SendMessage(Form& window, int message, long wParam, long lParam);

// RegisterHotKey: the key combination goes to the window as WM_HOTKEY with the id, wherever the
// focus is. False when another registration holds the combination or the id is taken.
bool RegisterHotKey(Form& window, int id, int modifiers, int virtualKey);
bool UnregisterHotKey(Form& window, int id);
// Forgets every hot key and the replaced procedure of a window (it is unloaded or gone).
void ForgetWindow(Form& window);
// A key pressed anywhere on the desktop: when a hot key holds it, its window gets WM_HOTKEY and
// true is returned (the key goes nowhere else).
bool PressHotKey(int modifiers, int virtualKey);

}  // namespace forms

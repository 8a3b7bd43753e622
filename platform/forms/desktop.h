// The desktop the forms live on: the list of windows with their captions, positions and
// z-order, the screen (from sys::Screen: 1920 × 1080 pixels, 96 DPI, 15 twips per pixel unless
// the host or a test sets another), and the system colours.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Form;

struct WindowInfo {
  std::string name;     // the form's class name
  std::string caption;
  long left = 0, top = 0, width = 0, height = 0;  // twips
  bool topmost = false;
  const Form* form = nullptr;
};

// The visible windows from front to back; topmost windows stand before the others.
std::vector<WindowInfo> Windows();
// The form shown frontmost, nullptr when no form is visible.
Form* ActiveForm();
// The shown form of that class name (letter case aside), frontmost first; nullptr when none is.
Form* FindShownForm(std::string_view name);

// Bookkeeping by Form: a shown form comes to the front; a hidden or unloaded one leaves the list.
void BringToFront(Form& form);
void RemoveWindow(Form& form);

// The screen in twips, and its resolution.
long ScreenWidthTwips();
long ScreenHeightTwips();
int TwipsPerPixelX();
int TwipsPerPixelY();
int ScreenDpi();

// A window's place in screen pixels.
struct PixelRect {
  long left = 0, top = 0, width = 0, height = 0;
};
// MoveWindow: places the form's window at a pixel rectangle of the screen.
void MoveWindow(Form& form, long left, long top, long width, long height);
// The form's window in screen pixels (its twips divided by the twips per pixel, rounded).
PixelRect WindowRectPixels(const Form& form);

// System colours by their GetSysColor index.
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;

// GetSysColor: the colour as RGB (defaults: window white, button face RGB(240, 240, 240), …).
long GetSysColor(int index);
// SetSysColors for one colour (the eye-care switch sets the window colour).
void SetSysColor(int index, long color);
// Back to the default colours.
void ResetSysColors();
// A control's colour property as RGB: a system colour (&H800000nn) becomes that colour.
long ResolveColor(long color);

}  // namespace forms

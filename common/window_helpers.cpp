#include "common/window_helpers.h"

namespace qor {

void SetWindowTopmost(forms::Form& window) { window.SetTopmost(true); }

void MoveTo(forms::Control& control, const ControlPlace& place) {
  control.Move(place.left, place.top, place.width, place.height);
}

void PlaceFocusFrame(forms::Control& frame, const forms::Control& control) {
  frame.Left = control.Left - 15;
  frame.Top = control.Top - 15;
  frame.Width = control.Width + 30;
  frame.Height = control.Height + 30;
}

}  // namespace qor

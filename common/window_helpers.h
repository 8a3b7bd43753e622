// Small window helpers of the dialogs.
#pragma once

#include <optional>

#include "platform/forms/form.h"

namespace qor {

// A control's place in twips; a size left out stays the control's own.
struct ControlPlace {
  constexpr ControlPlace() = default;
  constexpr ControlPlace(long left, long top) : left(left), top(top) {}
  constexpr ControlPlace(long left, long top, long width, long height)
      : left(left), top(top), width(width), height(height) {}

  long left = 0;
  long top = 0;
  std::optional<long> width;
  std::optional<long> height;
};

// Moves the control to its place.
void MoveTo(forms::Control& control, const ControlPlace& place);

// Puts the window above all windows that are not topmost, without moving or resizing it.
void SetWindowTopmost(forms::Form& window);

// Lays the frame shape one border width (15 twips) round the control, so that it marks the text
// box that has the focus.
void PlaceFocusFrame(forms::Control& frame, const forms::Control& control);

}  // namespace qor

// Small window helpers of the dialogs.
#pragma once

#include <initializer_list>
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

// A check box or option button as wide as its box and caption in its font, and a text line high;
// for controls whose place a design gives without their size.
void SizeToCaption(forms::Control& control);

// Places given in the window for controls that belong to frames: each control of the window that lies
// wholly inside one of the frames is put into it, at the same place on the screen.
void PutIntoFrames(forms::Form& window, std::initializer_list<forms::Control*> frames);

// Puts the window above all windows that are not topmost, without moving or resizing it.
void SetWindowTopmost(forms::Form& window);

// The frame shape of a borderless text box: opaque, of the button-face colour, with a grey border.
void StyleBoxFrame(forms::Shape& frame);

// Lays the frame shape one border width (15 twips) round the control, in the control's container,
// so that it marks the text box that has the focus.
void PlaceFocusFrame(forms::Control& frame, const forms::Control& control);

// Lays the frame shape round a block of controls of one container (a heading and its options), 3
// pixels outside the block: within the gap the layout leaves between rows.
void FrameAround(forms::Control& frame, std::initializer_list<const forms::Control*> controls);

}  // namespace qor

// Small window helpers of the dialogs.
#pragma once

#include "platform/forms/form.h"

namespace qor {

// Puts the window above all windows that are not topmost, without moving or resizing it.
void SetWindowTopmost(forms::Form& window);

// Lays the frame shape one border width (15 twips) round the control, so that it marks the text
// box that has the focus.
void PlaceFocusFrame(forms::Control& frame, const forms::Control& control);

}  // namespace qor

/*
 * Places and sizes the controls of the dialogs, all in twips. Positions count from the corner of a
 * control's container, so the helpers that move a control or frame between containers set the
 * container and the position together. Pixel distances are turned into twips with the screen's own
 * factor, except the fixed 15 twips of the focus frame.
 */
#include "common/window_helpers.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/forms/constants.h"
#include "platform/forms/desktop.h"

namespace qor {

void SetWindowTopmost(forms::Form& window) { window.SetTopmost(true); }

void MoveTo(forms::Control& control, const ControlPlace& place) {
  control.Move(place.left, place.top, place.width, place.height);
}

void StyleBoxFrame(forms::Shape& frame) {
  frame.BackStyle = 1;
  frame.FillColor = forms::vbButtonFace;
  frame.BorderColor = 0x808080;
}

// A control at left 300 and 900 wide gets a frame at 285, 930 wide: 15 twips over on both sides.
void PlaceFocusFrame(forms::Control& frame, const forms::Control& control) {
  frame.Container = control.Container();
  frame.Left = control.Left - 15;
  frame.Top = control.Top - 15;
  frame.Width = control.Width + 30;
  frame.Height = control.Height + 30;
}

void SizeToCaption(forms::Control& control) {
  std::string caption;
  // Other kinds of control are left as they are.
  if (const auto* check = dynamic_cast<const forms::CheckBox*>(&control)) caption = check->Caption();
  else if (const auto* option = dynamic_cast<const forms::OptionButton*>(&control)) caption = option->Caption();
  else return;
  // The box with the room after it: 19 pixels, as the layout rule gives it.
  const long mark = 19 * forms::TwipsPerPixelX();
  // At 15 twips a pixel, the box's 13 pixels make 195; a font with a lower line still gives 195 +
  // 30 = 225, so the box is not cut off.
  const long height = std::max(forms::LineHeightTwips(control.Font), 13L * forms::TwipsPerPixelY()) +
                      2 * forms::TwipsPerPixelY();
  control.Width = mark + forms::CaptionWidthTwips(control.Font, caption);
  control.Height = height;
}

void PutIntoFrames(forms::Form& window, std::initializer_list<forms::Control*> frames) {
  for (forms::Control* c : window.Controls()) {
    // Controls that already have a container keep it, since their positions no longer count from
    // the window.
    if (!c->Container().empty()) continue;
    for (forms::Control* frame : frames) {
      // A frame that itself lies in a container is passed over, because its position could not be
      // compared with the control's. Among the others the first in the list that fits wins.
      if (c == frame || !frame->Container().empty()) continue;
      const bool inside = c->Left() >= frame->Left() && c->Top() >= frame->Top() &&
                          c->Left() + c->Width() <= frame->Left() + frame->Width() &&
                          c->Top() + c->Height() <= frame->Top() + frame->Height();
      if (!inside) continue;
      c->Container = frame->FullName();
      // From window to frame coordinates: 1200 in a frame at 1000 becomes 200.
      c->Move(c->Left() - frame->Left(), c->Top() - frame->Top());
      break;
    }
  }
}

void FrameAround(forms::Control& frame, std::initializer_list<const forms::Control*> controls) {
  // Without this, the extreme start values would go into the sums and the first control would be
  // read from an empty list.
  if (controls.size() == 0) return;
  long left = LONG_MAX, top = LONG_MAX, right = LONG_MIN, bottom = LONG_MIN;
  for (const forms::Control* c : controls) {
    left = std::min(left, c->Left());
    top = std::min(top, c->Top());
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  const long x = 3 * forms::TwipsPerPixelX(), y = 3 * forms::TwipsPerPixelY();
  frame.Container = (*controls.begin())->Container();
  // At 15 twips a pixel, a block from 300 to 1500 gets a frame at 255, 1290 wide.
  frame.Move(left - x, top - y, right - left + 2 * x, bottom - top + 2 * y);
}

}  // namespace qor

#include "platform/forms/keyboard.h"

#include "platform/forms/constants.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/window_messages.h"

namespace forms {
namespace {

// The focused control of the frontmost window that has one (a window without a focused control,
// such as a hidden tool window kept off screen, does not hold the keyboard).
Control* FocusedControl() {
  for (const WindowInfo& w : Windows()) {
    if (w.form == nullptr) continue;
    if (Control* c = w.form->ActiveControl()) return c;
  }
  return nullptr;
}

// What a list box does with an arrow key of its own: the entry above or below becomes current
// (and, in a multi-select list, the only one selected).
void MoveInList(ListBox& list, int keyCode) {
  const int step = keyCode == vbKeyUp ? -1 : keyCode == vbKeyDown ? 1 : 0;
  if (step == 0 || list.ListCount() == 0) return;
  int next = list.ListIndex() + step;
  if (list.ListIndex() < 0) next = 0;
  if (next < 0 || next >= list.ListCount()) return;
  if (list.MultiSelect() != vbMultiSelectNone && list.Style() != 1) {
    for (int i = 0; i < list.ListCount(); ++i)
      if (i != next && list.Selected(i)) list.SetSelected(i, false);
    list.SetSelected(next, true);
  } else {
    list.ListIndex = next;
  }
}

}  // namespace

bool PressKey(int keyCode) {
  if (PressHotKey(0, keyCode)) return true;
  Control* control = FocusedControl();
  if (control == nullptr) return false;
  int code = keyCode;
  control->KeyDown.Raise(code, 0);
  if (code != 0) {
    if (keyCode == vbKeyReturn || keyCode == vbKeyEscape) {
      int ascii = keyCode;
      control->KeyPress.Raise(ascii);
    } else if (auto* list = dynamic_cast<ListBox*>(control); list && FocusedControl() == control) {
      MoveInList(*list, keyCode);
    }
  }
  if (Control* released = FocusedControl()) {
    int up = keyCode;
    released->KeyUp.Raise(up, 0);
  }
  return true;
}

}  // namespace forms

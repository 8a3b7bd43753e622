// What a person does on a form, written as the host script writes it:
//   set CONTROL VALUE     type a value (text box, combo box text, scroll bar, check box value)
//   choose CONTROL TEXT   choose an entry of a combo box or list box
//   pick CONTROL TEXT     pick a list entry (added to the selection of a multi-select list)
//   tick CONTROL          tick a check box or option button
//   untick CONTROL        untick a check box
//   click CONTROL         click a button, check box, option button, menu item, label, picture …
//   click LIST TEXT       click an entry of a list box (toggles its tick in a check-box list)
//   rightclick CONTROL    press and release the right mouse button on a control
//   dblclick CONTROL      double-click a control
//   key CONTROL KEY       press a key in a control (enter, esc, tab, a character or a key code)
//   drag CONTROL          drag with the left button held (mouse down, move, up)
//   press CONTROL X Y     press and release the left button at pixel X, Y of the control, then
//                         click (a picture box gets the place in its own scale units)
//   down CONTROL BUTTON X Y [SHIFT]   a mouse button goes down at pixel X, Y of the control
//   move CONTROL BUTTONS X Y [SHIFT]  the pointer moves to pixel X, Y with the buttons held (0: none)
//   up CONTROL BUTTON X Y [SHIFT]     the button comes up there (a release that ended a window's
//                         system move is the move's and reaches no control)
//                         (buttons 1 left, 2 right, 4 middle; a picture box in its own scale)
//   wait MS               let MS milliseconds pass while the form is shown (its timers fire)
//   look [CONTROL]        look at a control, or at the whole window: prints the lines the host's
//                         "look FORM [CONTROL]" prints
//   snapshot FILE         a screenshot of the form into a PNG file, as the host's "snapshot" line
// A control of an array is written Command1(0); a value with blanks is quoted with "…".
// Actions are separated by ";".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Form;

// The actions a form takes, by their first word: the parser refuses any other.
inline constexpr std::string_view kFormActionVerbs[] = {
    "set", "choose", "pick", "tick", "untick", "click", "rightclick", "dblclick", "key",
    "drag", "press", "down", "move", "up", "wait", "look", "snapshot"};

struct FormAction {
  std::string verb;
  std::string control;  // empty for wait and snapshot
  std::string value;    // snapshot: the file
};

// Splits a line into words at blanks; "…" keeps blanks, \" and \\ stand for " and \ inside it.
// False with *error for an open quote.
bool SplitScriptWords(std::string_view line, std::vector<std::string>& words, std::string* error);
// Parses actions separated by ";" (outside quotes).
bool ParseFormActions(std::string_view text, std::vector<FormAction>& actions, std::string* error);
// Does the action on a loaded form as a person would. False with *error when the form has no such
// control, or the control cannot take the action (hidden, disabled, locked, no such entry). What
// the action shows (the line of look) goes to show, when given.
bool ApplyFormAction(Form& form, const FormAction& action, std::string* error,
                     const std::function<void(const std::string&)>& show = {});

}  // namespace forms

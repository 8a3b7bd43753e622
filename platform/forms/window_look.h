// What a person reads off a shown window, printed the same way whether a script line of the host
// or a form's queued action asks for it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace forms {

class Control;
class Form;

// "look FORM CONTROL visible|hidden LEFT TOP WIDTH HEIGHT TEXT": the control's place in pixels
// within its container and the text a person reads on it (the caption of a label, button, check
// box, option button, frame or menu item; a box's text; a list's current entry; line breaks written
// as \n). FORM and CONTROL are written as given.
std::string LookLine(const std::string& formName, const std::string& controlName, const Control& control);

// The line under it, indented by two blanks, of how the control looks and stands:
//   KIND [in=CONTAINER] font=NAME size=POINTS [bold] [italic] [underline] colour=#RRGGBB back=#RRGGBB
//   [transparent] enabled|disabled [pointer=N] [mouseicon=FILE] (a mouse pointer other than the
//   default: its MousePointer number and the file of a custom one), then by kind: a check box's or option button's
//   ticked|unticked|grayed; a text box's border=0|1 align=left|right|centre [locked] [multiline]
//   [password]; a label's align=… [autosize] [wrap]; a list's entries=N [current=INDEX] and, for a
//   list with ticks or several selected, chosen=I,J,…; a button's [default] [cancel]; a picture's
//   picture=FILE (its name) [missing] (missing: no picture can be loaded from it); a shape's
//   border=#RRGGBB [noborder] [fill=#RRGGBB]; a scroll bar's value=V min=A
//   max=B. A value with blanks is written in double quotes.
std::string LookDetail(const Control& control);

// The look of a whole window: "look FORM client WIDTH HEIGHT CAPTION" (its client area in pixels),
// then LookLine and LookDetail of each of its controls in the form's order.
std::vector<std::string> LookWindow(const std::string& formName, const Form& form);

// The form drawn into a PNG file as a person sees it (RenderForm); false with *error when the file
// cannot be written.
bool SnapshotForm(const Form& form, const std::filesystem::path& file, std::string* error);

}  // namespace forms

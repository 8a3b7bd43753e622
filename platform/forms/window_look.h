// What a person reads off a shown window, printed the same way whether a script line of the host
// or a form's queued action asks for it.
#pragma once

#include <filesystem>
#include <string>

namespace forms {

class Control;
class Form;

// "look FORM CONTROL visible|hidden LEFT TOP WIDTH HEIGHT TEXT": the control's place in pixels
// within its container and the text a person reads on it (a label's or button's caption, a box's
// text; line breaks written as \n). FORM and CONTROL are written as given.
std::string LookLine(const std::string& formName, const std::string& controlName, const Control& control);

// The form drawn into a PNG file as a person sees it (RenderForm); false with *error when the file
// cannot be written.
bool SnapshotForm(const Form& form, const std::filesystem::path& file, std::string* error);

}  // namespace forms

// A form drawn as a person sees it, into a PNG picture of its window's size in pixels.
#pragma once

#include <filesystem>

namespace forms {

class Form;

// Draws the form's back colour, then its visible picture boxes, images and labels, each container
// before what it holds and clipped to it: a box's back colour, its picture at its natural size and
// its drawing list; an image's picture (stretched when Stretch is set); a label's back colour when
// opaque and its caption in its font and colour, clipped to the label. Raises std::runtime_error
// when the file cannot be written.
void RenderForm(const Form& form, const std::filesystem::path& png);

}  // namespace forms

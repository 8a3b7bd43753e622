// A colour stored in the settings file, as the tool dialogs read it back.
#pragma once

#include <string>

namespace qor::tools {

// A stored colour: a text that begins with a number, read by its leading digits, that is a whole
// colour value (0 to 16777215). Anything else is no colour: it raises, which ends a dialog's load
// there, so that the swatch keeps the colour it had and no value beyond a colour is drawn or saved
// back.
long StoredColour(const std::string& text);

}  // namespace qor::tools

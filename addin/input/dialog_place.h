// The place of a set-up dialog that remembers it: inputleft and inputtop (twips, "-100" = not
// saved) in its own section of the settings file, read when it loads and written by its 关闭.
#pragma once

#include <string>

namespace forms {
class Form;
}
namespace xl {
class Range;
}

namespace qor {

// A saved coordinate is used only when it keeps the dialog on the screen (left with a 100-twip
// margin), else it is centred; both are centred when either was never saved.
long SavedOrCentredLeft(long saved, long savedOther, long dialogWidth);
long SavedOrCentredTop(long saved, long savedOther, long dialogHeight);

// The frame every set-up dialog of the input lists has: a fixed dialog border, no minimise or
// maximise button, not in the task bar; its caption and the size of its client area in twips.
void LayFixedDialog(forms::Form& dialog, const std::string& caption, long width, long height);

// Asks the host for a range (an input box of type 8 titled "在Excel中选取", the current selection's
// address as its default); Nothing when cancelled or when there is no host.
xl::Range PickRangeInSheet(const std::string& prompt);

// Moves the dialog to its saved place (or the centre) of the section.
void PlaceAtSavedPlace(forms::Form& dialog, const std::string& section);
// Writes the dialog's Left and Top into the section.
void SaveDialogPlace(const forms::Form& dialog, const std::string& section);

}  // namespace qor

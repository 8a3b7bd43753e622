// The clipboard's text, kept in memory for the process (the host's copy and paste and the
// add-in's tools meet here).
#pragma once

#include <string>

namespace sys {

bool ClipboardHasText();
std::string ClipboardText();
void SetClipboardText(const std::string& text);
void ClearClipboard();

}  // namespace sys

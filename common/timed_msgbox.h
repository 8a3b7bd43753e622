// The timed message box: a notice with an OK button that closes itself after a given time.
#pragma once

#include <string_view>

namespace qor {

// Shows text with the style flags 0 (no icon), 16 (error), 32 (question), 48 (exclamation) or
// 64 (information) for milliseconds; an empty title is the application title "Morvel工具箱".
// The caller waits until the box closes and uses no result; in tests and scripted host runs the
// box is recorded by the UI driver and the call returns at once.
void TimedMsgBox(std::string_view text, std::string_view title, int style, long milliseconds);

}  // namespace qor

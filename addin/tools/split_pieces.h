// Cutting one cell text into pieces for the split-cell fill: at blanks, line feeds, semicolons or a
// given separator, into its text and its digits, or into pieces of a fixed width.
#pragma once

#include <string>
#include <vector>

namespace qor::tools {

// The separator kinds of the split-cell fill, in the order of its list.
enum class SplitKind { Blank, LineFeed, Semicolon, TextAndDigits, Other, Width };

// The text with every character "0" to "9" removed; full-width digits stay.
std::string FLA(const std::string& value);
// The characters "0" to "9" of the text, in their order; no other character counts.
std::string FLB(const std::string& text);

// The pieces of text t by the kind. parameter is the separator text (Other, taken as typed; empty:
// the whole text) or the width in characters (Width: a width that is no positive whole number
// gives no pieces). An empty text gives no pieces, except TextAndDigits, which always gives two.
std::vector<std::string> SplitPieces(const std::string& t, SplitKind kind, const std::string& parameter);

}  // namespace qor::tools

// The sheet display settings: twelve view switches of the host and its comment display mode, kept
// in section [sheetset] of the settings file as the 13-character text checkvalue.
#pragma once

#include <string>

namespace qor {

inline constexpr const char* kSheetSetSection = "sheetset";

// Applies the stored checkvalue to the host; a text of another length than 13 applies nothing.
void ApplySheetDisplaySettings();

// The comment digit of the flags for a DisplayCommentIndicator value: -1 "0", 1 "1", 0 "2".
std::string CommentDigitForIndicator(int indicator);

}  // namespace qor

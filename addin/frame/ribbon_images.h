// The pictures of the ribbon controls: bitmaps numbered after the control, kept in the program
// folder's "ribbon" folder as <number>.bmp.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace qor {

// The bitmap number of a control; 0 for a control without picture. The network button and the
// live-input button show the state of their switch; a favourite entry shows the kind of its
// target (its tag).
int RibbonImageNumber(const std::string& id, const std::string& tag, bool networkModeOn, bool liveInputOn);
// The bitmap number of a favourite entry by the extension of its path.
int GetFavoriteImageNumber(const std::string& path);
// The picture of a bitmap number: the bitmap file's path; Empty when there is none or it is not
// a readable bitmap.
vb::Variant LoadRibbonPicture(int number);

// The part of text after the last separator, with its extension or cut before its last "."; the
// whole text when the separator does not occur; empty for an empty text.
std::string GetLastPathPart(const std::string& text, bool keepExtension, const std::string& separator);

}  // namespace qor

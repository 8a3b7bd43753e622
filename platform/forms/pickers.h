// The common pickers: files to open or save, a folder, a colour, a font. The active UiDriver
// answers them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/font.h"
#include "platform/forms/ui_driver.h"

namespace forms {

// Full paths of the chosen files; empty when cancelled.
std::vector<std::string> PickFiles(const FileDialogRequest& request);
// The chosen folder; empty when cancelled.
std::string PickFolder(const FolderDialogRequest& request);
// The chosen colour as RGB; nullopt when cancelled.
std::optional<long> PickColor(long initial = 0);
// The chosen font; nullopt when cancelled.
std::optional<Font> PickFont(const Font& initial = Font{});
// The font dialog in ChooseFontA terms (face, lfHeight, weight, italic, charset, colour both
// ways); nullopt when cancelled.
std::optional<LogFontChoice> ChooseFont(const LogFontChoice& initial);

}  // namespace forms

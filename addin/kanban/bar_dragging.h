// Dragging a box across a status bar's surface: where it may go. Shared by both bars.
#pragma once

#include <string>

namespace qor {

struct BoxPlace {
  long left = 0, top = 0;
};

// The new place of a dragged box, rounded to whole twips and kept on the surface: 0 at the left
// and top, surface − box at the right and bottom. A marquee box may go down until its top reaches
// the surface's bottom edge; past it, it comes back with its upper half showing.
BoxPlace ClampDraggedBox(double left, double top, long boxWidth, long boxHeight, long surfaceWidth,
                         long surfaceHeight, bool marquee);

// Whether "调整" (adjust mode) is checked in the bars' menu.
bool BarsAdjusting();
// The kanban window (the LOGO) on top of other windows.
void RaiseLogoWindow();

// A place written to the settings file: the left key, then the top key; a failed write is skipped.
void WriteBarPlace(const char* section, const std::string& leftKey, const std::string& topKey, long left, long top);

// Whether exactly the left button is held.
inline bool OnlyLeftButton(int buttons) { return buttons == 1; }

}  // namespace qor

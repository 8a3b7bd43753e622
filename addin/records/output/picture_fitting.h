// A picture file placed in a cell area: embedded at its natural size at the area's top left corner,
// scaled with its aspect ratio kept to 98 % of the area in the limiting direction, and centred.
#pragma once

#include <string>

#include "platform/xl/model/range.h"

namespace qor {

// area: one cell, several cells or a cell of a merged area (whose merge area then gives the size).
// Inserts nothing when no file exists at path. Any other failure (no picture, no sheet of the area's
// name in the active workbook, a picture of no size) raises to the caller.
void FitPictureInCellArea(const xl::Range& area, const std::string& path);

}  // namespace qor

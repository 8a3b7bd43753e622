// Small lookups on the host: whether a sheet or workbook of a name is open, and where a cell lies
// within a list of areas written as text ("B2:D10,F2:F10", addresses on the active sheet, or areas
// that name their sheet as the host writes references: 'A,B'!$B$2:$C$9).
#pragma once

#include <string>

#include "platform/xl/model/range.h"

namespace qor {

// A worksheet or chart sheet of the active workbook has exactly this name (letter case included).
// False without an active workbook.
bool SheetExists(const std::string& sheetName);
// An open workbook has exactly this name.
bool WorkbookIsOpen(const std::string& workbookName);

// The area functions judge the target by its top-left cell. A part of the list that the host cannot
// read as an address (an empty part left by a stray comma among them) raises the host's error once
// the search reaches it.
//
// Whether one of the areas holds the target.
bool IsCellInAreas(const xl::Range& target, const std::string& areas);
// With several areas the number (from 1) of the first that holds the target; with one area the
// target's column within it; 0 when none holds it.
long GetAreaIndexOfCell(const xl::Range& target, const std::string& areas);
// The target's row within the first area that holds it; 0 when none does.
long GetRowInArea(const xl::Range& target, const std::string& areas);

}  // namespace qor

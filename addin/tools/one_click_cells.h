// The one-click commands of the cell menu: formulas to values, numbers to text format, all thin
// borders, scrolling the active cell to the window's top left, and clearing the sheet's drawing
// objects. Each acts at once on the host's selection, window or active sheet.
#pragma once

namespace qor::tools {

// The selection becomes its own values in the General format; several areas are refused. A write
// the host refuses (a protected sheet, part of an array, a merged area) is told in its words.
void ConvertToValues();
// The selection takes the Text format ("@"), its values and formulas kept; several areas refused.
void ConvertNumbersToText();
// Thin automatic lines on the four edges and the inside lines of the selection; a setting the host
// refuses is skipped alone, and its refusal told once. The diagonals are left as they are.
void SetAllBorders();
// Scrolls the active window until the active cell is its top-left visible cell.
void ScrollActiveCellToTopLeft();
// After a question, removes every drawing object of the active sheet (its comments stay); a sheet
// whose contents are protected is refused.
void DeleteAllShapes();

}  // namespace qor::tools

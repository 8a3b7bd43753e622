/*
 * Turns the placed cells into values and clears their formats as the keep boxes ask, through one
 * range over all the recorded areas.
 */
#include "addin/tools/placed_cells.h"

#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor::tools {

void PlacedCells::ApplyKeepBoxes(xl::Worksheet& sheet, bool keepFormulas, bool keepFormats) const {
  if (areas_.empty()) return;
  const xl::Range placed(sheet.Self(), areas_);
  if (!keepFormulas) xl::FormulasToValues(placed);
  if (!keepFormats) placed.ClearFormats();
}

}  // namespace qor::tools

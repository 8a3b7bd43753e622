/*
 * Applies the keep boxes to the recorded areas in one range: formulas become values first, then
 * formats are cleared, each if its box is off.
 */
#include "addin/tools/merged_cells.h"

#include "platform/xl/model/paste_values.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace qor::tools {

void MergedCells::ApplyKeepBoxes(xl::Worksheet& sheet, bool keepFormulas, bool keepFormats) const {
  if (areas_.empty()) return;
  const xl::Range merged(sheet.Self(), areas_);
  if (!keepFormulas) xl::FormulasToValues(merged);
  if (!keepFormats) merged.ClearFormats();
}

}  // namespace qor::tools

// The link to formula evaluation and reference shifting: cells ask here for a formula's value when
// a formula is typed or written, and copies ask for shifted formula texts.
#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace xl {

class Worksheet;
class Workbook;

// The value of formula ("=…") as if it stood in cell (row, col) of sheet.
vb::Variant EvaluateCellFormula(const Worksheet& sheet, long row, long col, const std::string& formula);
// The formula with its relative references moved by dRows and dCols.
std::string ShiftFormulaText(const std::string& formula, long dRows, long dCols);
// Evaluates every formula of the workbook again (automatic calculation after a change).
void RecalculateWorkbook(Workbook& wb);
// Evaluates the formulas of the sheet's workbook when a change is pending (before values are read).
void EnsureCalculated(const Worksheet& sheet);
// Evaluates every formula of one sheet again.
void RecalculateSheet(Worksheet& sheet);
// Calculation on open, for a workbook just read: every formula (full) or those that carry no
// result. A formula that cannot be evaluated (#NAME?) keeps the result it carried, if any.
void CalculateOnOpen(Workbook& wb, bool full);

}  // namespace xl

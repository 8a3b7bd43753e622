// What the object model asks of the formula engine: a formula's value when a formula is typed or
// written, shifted formula texts for copies, recalculation, formulas typed in R1C1 notation and
// whether a formula can be read at all. The formula engine (platform/xl/formula) defines these
// routines, and Workbook::Calculate with them.
#pragma once

#include <string>
#include <string_view>

#include "platform/vb/variant.h"

namespace xl {

class Worksheet;
class Workbook;

// What the formula engine keeps of a workbook between calculations; the workbook owns it.
class CalculationState {
 public:
  virtual ~CalculationState() = default;
};

// The value of formula ("=…") as if it stood in cell (row, col) of sheet.
vb::Variant EvaluateCellFormula(const Worksheet& sheet, long row, long col, const std::string& formula);
// The formula with its relative references moved by dRows and dCols.
std::string ShiftFormulaText(const std::string& formula, long dRows, long dCols);
// Evaluates again the formulas of the workbook that read cells changed since the last calculation,
// in the order they read each other, and the volatile ones (automatic calculation after a change).
void RecalculateWorkbook(Workbook& wb);
// Evaluates the formulas of the sheet's workbook when a change is pending (before values are read).
void EnsureCalculated(const Worksheet& sheet);
// Evaluates every formula of one sheet again. What the host cannot evaluate keeps its value: array
// formulas, and formulas calling a function spreadsheet programs have and the host has not (or
// reading a cell whose formula does and that has no value).
void RecalculateSheet(Worksheet& sheet);
// Calculation on open, for a workbook just read: every formula (full) or those that carry no
// result, as far as the host can evaluate them (see RecalculateSheet); the rest keep the result the
// file gave, or none. A formula that cannot be evaluated (#NAME?) keeps the result it carried, if any.
void CalculateOnOpen(Workbook& wb, bool full);

// Whether a formula a person types into cell (row, col) is entered as a dynamic array, as the
// program of dynamic arrays enters it: it calls a function whose value is an array, or its value
// read as an array is more than one value or another than its ordinary reading gives.
bool TypedFormulaSpills(const Worksheet& sheet, long row, long col, const std::string& formula);

// Whether the host can read the formula ("=…" or without "="): its tokens and its grammar, without
// regard to whether its functions and names exist.
bool IsReadableFormula(std::string_view formula);

// Formulas typed in R1C1 notation (Range.FormulaR1C1): R2C3 is an absolute cell, R[-1]C[2] one
// relative to the cell that holds the formula, a part without a number its own row or column, and
// R2 or C[1] alone a whole row or column. The cells keep their formulas in A1 notation.
// The formula as it reads in A1 notation in the cell at row, col; texts in quotes and quoted sheet
// names are kept as they are. A reference that falls outside the sheet becomes #REF!.
std::string FormulaR1C1ToA1(std::string_view formula, long row, long col);

}  // namespace xl

// Helpers the Range's files share: writing one cell the way the host stores what it is given,
// clearing contents, and what follows a change (saved state, recalculation, SheetChange).
#pragma once

#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/model/address.h"

namespace xl {

class Range;
class Worksheet;

// Writes one value into a cell: texts are read as the host reads typed text (numbers, dates,
// percentages, formulas, 'text) unless the cell is formatted as text "@" or textsAsTyped is false
// (the paste of values: the text stays the text it is); a date given into a General cell gets a
// date format. The cell keeps the format it shows (its row's or column's).
void WriteCell(Worksheet& ws, long row, long col, const vb::Variant& value, bool textsAsTyped = true);
// A formula a person typed into a cell is entered as the program enters it: as a dynamic array,
// which spills over the cells its value needs, where its value is an array (in hosts of version 16).
void EnterTypedFormula(Worksheet& ws, long row, long col);
// The conditional formats and validation rules of the copied cells `from` of src pasted with them,
// dRows rows down and dCols columns right, onto dst (see rules_paste.cpp).
void PasteRules(const Worksheet& src, const Area& from, Worksheet& dst, long dRows, long dCols);
// The cells of the area hold no array formula of the file any more, nor the marks the file gave
// their values; a dynamic array whose first cell lies in the area takes the values it spilled
// outside the area along.
void DropArrayFormulasOf(Worksheet& ws, const Area& area);
// Removes values and formulas of the areas' cells; formats stay.
void ClearCellContents(Worksheet& ws, const std::vector<Area>& areas);
// The workbook is no longer saved.
void MarkChanged(Worksheet& ws);
// After cells changed: unsaved, formulas evaluated again (automatic calculation), SheetChange.
void AfterChange(const Range& target);

}  // namespace xl

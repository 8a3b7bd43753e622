// The values of a sheet's data region as the saves hand them around: a (row, column) array from 1,
// row 1 being the first row below the header. Small readers shared by the system-table saves.
#pragma once

#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace qor {

// Rows and columns of a (row, column) array; 0 for anything that is not a two-dimensional array.
long ValueRows(const vb::Variant& values);
long ValueColumns(const vb::Variant& values);
// The cell (row, column), both counted from 1 whatever the array's lower bounds.
vb::Variant& ValueAt(const vb::Variant& values, long row, long column);
// The cell's text; Empty and Null give the empty text.
std::string ValueText(const vb::Variant& values, long row, long column);
// The fields as the duplicate check compares rows: each after "♂"; empty when every field is empty
// (such a row is no row to compare).
std::string FieldsKey(const std::vector<std::string>& fields);
// FieldsKey of the row's cells from column from to the last, as texts.
std::string RowFieldsKey(const vb::Variant& values, long row, long from);
// Replaces every Empty or Null cell by the empty text.
void BlankCellsToText(const vb::Variant& values);
// "TRUE" in any letter case (a Boolean True reads so) gives True, anything else False.
bool IsTrueText(const vb::Variant& value);

}  // namespace qor

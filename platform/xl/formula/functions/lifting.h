// How a function reads what it is given where it takes a single value, and lifting over arrays.
//
// A function takes a single value in some arguments (the criterion of COUNTIF, the row of INDEX,
// every argument of ABS) and a range or array in the others (the range of COUNTIF, the array of
// INDEX). In an ordinary formula (one the file holds without an array's marks) a range given where
// a single value is taken is read by implicit intersection: the cell of a column range in the
// formula's own row, of a row range in its own column (#VALUE! where there is none), as the program
// shows with "@". The arguments of SUMPRODUCT and the other functions of arrays that take no single
// value are read as arrays in every formula ("INDEX((A1:A9="x")*B1:B9,3)").
//
// Lifting over arrays: a function that takes a single value in some of its arguments (the criterion
// of COUNTIF, the lookup value of VLOOKUP, the k of LARGE) and is handed an array there is computed
// once for each item of that array, and gives the array of those results, as the spreadsheet program
// computes it ("SUM(COUNTIF(A1:A9,{"a","b"}))", "{=F1:F9*SUMIFS(B1:B5,C1:C5,D1:D9)}"). The arguments
// lifted together follow the program's shapes (MapItems): a single row or column stretches, a place
// an array lacks is #N/A.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/xl/formula/formula_value.h"
#include "platform/xl/formula/functions/function_table.h"

namespace xl::formula {

// Whether any argument of the function takes a single value it is lifted over.
bool LiftsOverArrays(std::string_view function);

// Whether a function takes a single value in its argument i (0-based) of count: each argument of a
// function applied item by item, the listed ones of those lifted; no argument of a function of
// whole ranges or arrays (SUM, MMULT).
bool TakesSingleValue(std::string_view function, std::size_t i, std::size_t count);

// Whether a function reads its arguments as arrays in every formula (SUMPRODUCT, INDEX, LOOKUP,
// MMULT, …): then operators and functions inside them take a range cell by cell.
bool TakesArrays(std::string_view function);
// Whether an ordinary formula reads argument i of a function as an array: an argument of such a
// function where it takes no single value (the array of INDEX, not its row).
bool ReadsArgumentAsArray(std::string_view function, std::size_t i);

// In an array context (an array formula, the arguments of SUMPRODUCT and its kin), a reference of
// several cells where the function takes a single value, as the array of its cells' values; any other
// argument as it is.
void LiftOperands(std::string_view function, Args& args, const Context& cx);

// Calls a function that is not applied item by item: once when no argument where it takes a single
// value is an array, else once per item of those arrays, the others handed as they came.
Value CallLifted(const FunctionSpec& f, const Args& args, const Context& cx);

}  // namespace xl::formula

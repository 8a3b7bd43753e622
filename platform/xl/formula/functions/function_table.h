// The worksheet functions: one table from a function's name to its handler, filled by the category
// files of this folder (logical, math, text, date and time, lookup, information, statistical,
// financial, database, engineering, lambda helpers, array shaping, text splitting), each listing
// its own functions.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/formula/formula_value.h"

namespace xl::formula {

using Args = std::vector<Value>;
using Handler = Value (*)(const Args&, const Context&);

// One worksheet function.
struct FunctionSpec {
  std::string_view name;  // upper case, without the "_xlfn." / "_xlws." prefix files give it
  Handler handler;
  int minArgs = 0;
  int maxArgs = 255;
  // Applied item by item to arrays it is handed (a function of single values: ABS, LEFT, DATE).
  bool itemwise = false;
  // Recalculated at every recalculation (NOW, RAND, OFFSET, INDIRECT, …).
  bool isVolatile = false;
};

// The functions of each category, in the file named after it.
std::span<const FunctionSpec> LogicalFunctions();
std::span<const FunctionSpec> MathFunctions();
std::span<const FunctionSpec> TextFunctions();
std::span<const FunctionSpec> DateTimeFunctions();
std::span<const FunctionSpec> LookupFunctions();
std::span<const FunctionSpec> InformationFunctions();
std::span<const FunctionSpec> StatisticalFunctions();
std::span<const FunctionSpec> FinancialFunctions();
std::span<const FunctionSpec> DatabaseFunctions();
std::span<const FunctionSpec> EngineeringFunctions();
// The helpers that call a function value, the functions that shape arrays, and those that split
// texts.
std::span<const FunctionSpec> LambdaHelperFunctions();
std::span<const FunctionSpec> ArrayShapingFunctions();
std::span<const FunctionSpec> TextSplittingFunctions();

// The function of a name in upper case, with or without its "_xlfn." / "_xlfn._xlws." prefix; null
// when the host has none of that name.
const FunctionSpec* FindFunction(std::string_view name);

// Whether a function (its upper-case name, prefix or not) is volatile.
bool IsVolatileFunction(std::string_view name);

// The names of every function the host computes, sorted (for the README's list and its check).
std::vector<std::string> HostFunctionNames();

}  // namespace xl::formula

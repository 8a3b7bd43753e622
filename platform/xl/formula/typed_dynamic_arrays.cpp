// Formulas a person types, entered as the program of dynamic arrays enters them: one whose value is
// an array spills over the cells the array needs, as a file's dynamic array does.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/formula/functions/function_table.h"
#include "platform/xl/model/calculation.h"

namespace xl {
namespace {

// The functions whose value is an array by their nature, however few items it has today (a FILTER
// that finds one row now may find three tomorrow).
constexpr std::string_view kArrayFunctions[] = {
    "BYCOL", "BYROW", "CHOOSECOLS", "CHOOSEROWS", "DROP", "EXPAND", "FILTER", "HSTACK", "MAKEARRAY", "MAP",
    "RANDARRAY", "SCAN", "SEQUENCE", "SORT", "SORTBY", "TAKE", "TEXTSPLIT", "TOCOL", "TOROW", "UNIQUE", "VSTACK",
    "WRAPCOLS", "WRAPROWS"};

bool CallsArrayFunction(std::string_view formula) {
  if (formula.starts_with('=')) formula.remove_prefix(1);
  std::vector<formula::Token> tokens;
  std::string error;
  if (!formula::Tokenize(formula, tokens, error)) return false;
  for (const formula::Token& t : tokens) {
    const formula::FunctionSpec* f = t.kind == formula::TokenKind::Function ? formula::FindFunction(t.text) : nullptr;
    if (f && std::find(std::begin(kArrayFunctions), std::end(kArrayFunctions), f->name) != std::end(kArrayFunctions))
      return true;
  }
  return false;
}

}  // namespace

bool TypedFormulaSpills(const Worksheet& sheet, long row, long col, const std::string& formula) {
  if (CallsArrayFunction(formula)) return true;
  const std::optional<ArrayValues> array = EvaluateKnownArrayFormula(sheet, row, col, formula);
  if (!array) return false;
  if (array->items.size() > 1) return true;
  // One value: an array still when reading the formula as an array gives another value than its
  // ordinary reading ("=SUM(A1:A3*B1:B3)", which the ordinary reading takes row by row).
  const std::optional<vb::Variant> single = EvaluateKnownFormula(sheet, row, col, formula);
  return single && !(*single == array->items.front());
}

}  // namespace xl

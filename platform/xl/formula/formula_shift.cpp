// The shift of relative references when a formula is copied to another cell.
#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_lexer.h"

namespace xl {
namespace {

// Moves the relative parts of one end; false when the end leaves the sheet.
bool ShiftEnd(formula::RefEnd& end, long dRows, long dCols) {
  if (end.hasRow && !end.rowAbs) end.row += dRows;
  if (end.hasCol && !end.colAbs) end.col += dCols;
  return (!end.hasRow || (end.row >= 1 && end.row <= kMaxRows)) &&
         (!end.hasCol || (end.col >= 1 && end.col <= kMaxColumns));
}

}  // namespace

std::string ShiftFormula(const std::string& formula, long dRows, long dCols) {
  return formula::RewriteFormula(formula, [&](const formula::Token& token, std::size_t& from, std::string& text) {
    if (token.kind != formula::TokenKind::Reference) return false;
    formula::Token t = token;
    bool inside = ShiftEnd(t.first, dRows, dCols);
    if (t.isRange) inside = ShiftEnd(t.last, dRows, dCols) && inside;
    from = t.refBegin;
    text = formula::ReferenceText(t, !inside);
    return true;
  });
}

}  // namespace xl

// The shift of relative references when a formula is copied to another cell.
#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/formula/formula_value.h"

namespace xl {
namespace {

// Moves the relative parts of one end; false when the end leaves the sheet.
bool ShiftEnd(formula::RefEnd& end, long dRows, long dCols) {
  if (end.hasRow && !end.rowAbs) end.row += dRows;
  if (end.hasCol && !end.colAbs) end.col += dCols;
  return (!end.hasRow || (end.row >= 1 && end.row <= kMaxRows)) &&
         (!end.hasCol || (end.col >= 1 && end.col <= kMaxColumns));
}

// Moves the relative parts of one end round the sheet: what passes one edge comes in at the other.
void WrapEnd(formula::RefEnd& end, long dRows, long dCols) {
  auto wrap = [](long at, long by, long limit) { return ((at - 1 + by) % limit + limit) % limit + 1; };
  if (end.hasRow && !end.rowAbs) end.row = wrap(end.row, dRows, kMaxRows);
  if (end.hasCol && !end.colAbs) end.col = wrap(end.col, dCols, kMaxColumns);
}

}  // namespace

namespace formula {

std::string NameSeenFrom(std::string_view refersTo, long row, long col) {
  if (row <= 1 && col <= 1) return std::string(refersTo);
  return RewriteFormula(std::string(refersTo), [&](const Token& token, std::size_t& from, std::string& text) {
    if (token.kind != TokenKind::Reference) return false;
    Token t = token;
    WrapEnd(t.first, row - 1, col - 1);
    if (t.isRange) WrapEnd(t.last, row - 1, col - 1);
    from = t.refBegin;
    text = ReferenceText(t);
    return true;
  });
}

}  // namespace formula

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

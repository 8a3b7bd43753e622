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
  std::string_view body(formula);
  std::size_t offset = 0;
  if (!body.empty() && body.front() == '=') { body.remove_prefix(1); offset = 1; }
  std::vector<formula::Token> tokens;
  std::string error;
  if (!formula::Tokenize(body, tokens, error)) return formula;

  std::string out(formula.substr(0, offset));
  std::size_t copied = 0;  // bytes of body already in out
  for (formula::Token& t : tokens) {
    if (t.kind != formula::TokenKind::Reference) continue;
    bool inside = ShiftEnd(t.first, dRows, dCols);
    if (t.isRange) inside = ShiftEnd(t.last, dRows, dCols) && inside;
    out.append(body.substr(copied, t.refBegin - copied));
    if (!inside) {
      out += "#REF!";
    } else {
      out += formula::RefEndText(t.first);
      if (t.isRange) out += ":" + formula::RefEndText(t.last);
    }
    copied = t.end;
  }
  out.append(body.substr(copied));
  return out;
}

}  // namespace xl

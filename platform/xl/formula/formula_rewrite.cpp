// Formula texts written anew token by token: the one road for every change of references (a copy's
// shift, rows and columns inserted or deleted, sheets renamed or deleted).
#include "platform/xl/formula/formula_lexer.h"

namespace xl::formula {

std::string ReferenceText(const Token& t, bool gone) {
  if (gone) return "#REF!";
  std::string out = RefEndText(t.first);
  if (t.isRange) out += ":" + RefEndText(t.last);
  if (t.spill) out += "#";
  return out;
}

std::string RewriteFormula(const std::string& formula, const TokenEdit& edit) {
  std::string_view body(formula);
  std::size_t offset = 0;
  if (!body.empty() && body.front() == '=') {
    body.remove_prefix(1);
    offset = 1;
  }
  std::vector<Token> tokens;
  std::string error;
  if (!Tokenize(body, tokens, error)) return formula;

  std::string out(formula.substr(0, offset));
  std::size_t copied = 0;  // bytes of body already in out
  for (const Token& t : tokens) {
    std::size_t from = t.begin;
    std::string text;
    if (!edit(t, from, text)) continue;
    out.append(body.substr(copied, from - copied));
    out += text;
    copied = t.end;
  }
  out.append(body.substr(copied));
  return out;
}

}  // namespace xl::formula

// Formulas as files write them: the prefixes the file format gives later functions and the names
// LET and LAMBDA bind, a spill reference and "@" as the functions that stand for them. A formula typed,
// pasted, filled or written by a tool without them is saved with them, so that every reader takes
// its functions for what they are.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/strings.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/formula/functions/function_table.h"

namespace xl {
namespace {

using formula::Token;
using formula::TokenKind;

constexpr std::string_view kParameterPrefix = "_xlpm.";

bool IsWordByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Whether a formula may lack a prefix: outside its texts, a word before "(" that is a later
// function without its prefix, a "#" right after a word (a spill reference), or an "@" that opens
// no table's column ("[@Price]"). Saves reading every formula of a large workbook whole.
bool MayLackPrefixes(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '"') {
      const std::size_t close = s.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      i = close + 1;
      continue;
    }
    if (c == '@' && (i == 0 || s[i - 1] != '[')) return true;
    if (!IsWordByte(c)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < s.size() && IsWordByte(s[end])) ++end;
    std::size_t next = end;
    while (next < s.size() && s[next] == ' ') ++next;
    if (next < s.size() && s[next] == '(' && !FilePrefix(vb::AsciiUpper(s.substr(i, end - i))).empty()) return true;
    if (end < s.size() && s[end] == '#') return true;
    i = end;
  }
  return false;
}

std::string WithoutParameterPrefix(std::string_view name) {
  std::string upper = vb::AsciiUpper(name);
  if (upper.starts_with("_XLPM.")) upper.erase(0, kParameterPrefix.size());
  return upper;
}

bool HasFunctionPrefix(std::string_view upperName) {
  return upperName.starts_with("_XLFN.") || upperName.starts_with("_XLWS.") || upperName.starts_with("_XLPM.");
}

// The brackets a token stands in: a function's argument list (with the argument it is in), a
// parenthesis or an array constant; binders (LET, LAMBDA) note how many names were bound before
// them, which their closing bracket puts out of scope again.
struct Frame {
  enum Kind { Call, Paren, ArrayConstant } kind = Paren;
  std::string_view function;  // Call: the host's function called, by its name; "" for another
  int argument = 0;
  std::size_t boundBefore = 0;
};

class Prefixer {
 public:
  Prefixer(std::string_view body, const std::vector<Token>& tokens) : body_(body), tokens_(tokens) {}

  // The texts that replace tokens, by the byte a token starts at.
  std::map<std::size_t, std::string> Edits() {
    for (std::size_t i = 0; i < tokens_.size(); ++i) Visit(i);
    // The operands of "@" closed after their last token (as edited).
    for (const std::size_t last : closeAfter_) {
      const Token& t = tokens_[last];
      const auto [it, fresh] = edits_.try_emplace(t.begin, body_.substr(t.begin, t.end - t.begin));
      it->second += ")";
    }
    return edits_;
  }

 private:
  void Visit(std::size_t i) {
    const Token& t = tokens_[i];
    switch (t.kind) {
      case TokenKind::Open:
        Open(i);
        break;
      case TokenKind::ArrayOpen:
        frames_.push_back({Frame::ArrayConstant, {}, 0, bound_.size()});
        break;
      case TokenKind::Close:
      case TokenKind::ArrayClose:
        if (!frames_.empty()) {
          bound_.resize(frames_.back().boundBefore);
          frames_.pop_back();
        }
        break;
      case TokenKind::Separator:
        if (!frames_.empty() && frames_.back().kind == Frame::Call) ++frames_.back().argument;
        break;
      case TokenKind::Function:
        FunctionName(t);
        break;
      case TokenKind::Name:
        if (!t.hasSheet) Name(i);
        break;
      case TokenKind::Reference:
        if (t.spill) Spill(t);
        break;
      case TokenKind::Operator:
        if (t.text == "@" && i + 1 < tokens_.size()) Single(i);
        break;
      default:
        break;
    }
  }

  // The last token of the bracket that opens at token i (the last token of all where it is not
  // closed).
  std::size_t ClosingOf(std::size_t i) const {
    int depth = 0;
    for (std::size_t j = i; j < tokens_.size(); ++j) {
      const TokenKind k = tokens_[j].kind;
      if (k == TokenKind::Open || k == TokenKind::ArrayOpen) ++depth;
      if ((k == TokenKind::Close || k == TokenKind::ArrayClose) && --depth == 0) return j;
    }
    return tokens_.size() - 1;
  }
  // The last token of the operand that starts at token i: a reference, name, call, parentheses or
  // array constant, and those joined to it by the range and intersection operators.
  std::size_t OperandEnd(std::size_t i) const {
    auto primaryEnd = [&](std::size_t j) {
      if (j >= tokens_.size()) return tokens_.size() - 1;
      const TokenKind k = tokens_[j].kind;
      if (k == TokenKind::Function && j + 1 < tokens_.size()) return ClosingOf(j + 1);
      if (k == TokenKind::Open || k == TokenKind::ArrayOpen) return ClosingOf(j);
      return j;
    };
    std::size_t end = primaryEnd(i);
    while (end + 2 < tokens_.size() && tokens_[end + 1].kind == TokenKind::Operator &&
           (tokens_[end + 1].text == ":" || tokens_[end + 1].text == " "))
      end = primaryEnd(end + 2);
    return end;
  }

  // "@" as files write it: the function SINGLE of its operand ("@A1:A9" is "_xlfn.SINGLE(A1:A9)").
  void Single(std::size_t i) {
    Replace(tokens_[i], "_xlfn.SINGLE(");
    closeAfter_.push_back(OperandEnd(i + 1));
  }

  void Open(std::size_t i) {
    Frame f{Frame::Paren, {}, 0, bound_.size()};
    if (i > 0 && tokens_[i - 1].kind == TokenKind::Function) {
      f.kind = Frame::Call;
      const formula::FunctionSpec* spec = formula::FindFunction(tokens_[i - 1].text);
      if (spec) f.function = spec->name;
    }
    frames_.push_back(std::move(f));
  }

  bool Bound(const std::string& name) const {
    for (const std::string& b : bound_)
      if (b == name) return true;
    return false;
  }

  // A later function gets its prefix; a function value a binder named, called by that name, the
  // binder's.
  void FunctionName(const Token& t) {
    if (HasFunctionPrefix(t.text)) return;
    if (Bound(t.text)) {
      Replace(t, std::string(kParameterPrefix) + std::string(body_.substr(t.begin, t.end - t.begin)));
      return;
    }
    const std::string_view prefix = FilePrefix(t.text);
    if (!prefix.empty()) Replace(t, std::string(prefix) + t.text);
  }

  // A name a binder binds (an argument of LET in a name's place, a parameter of LAMBDA: a name alone
  // before a separator), or one it bound before, gets the binders' prefix.
  void Name(std::size_t i) {
    const Token& t = tokens_[i];
    const std::string name = WithoutParameterPrefix(t.text);
    const bool alone = i > 0 && (tokens_[i - 1].kind == TokenKind::Open || tokens_[i - 1].kind == TokenKind::Separator) &&
                       i + 1 < tokens_.size() && tokens_[i + 1].kind == TokenKind::Separator;
    if (!frames_.empty() && alone) {
      const Frame& f = frames_.back();
      const bool binds = f.kind == Frame::Call &&
                         ((f.function == "LET" && f.argument % 2 == 0) || f.function == "LAMBDA");
      if (binds) bound_.push_back(name);
    }
    if (!Bound(name) || vb::AsciiUpper(t.text).starts_with("_XLPM.")) return;
    Replace(t, std::string(kParameterPrefix) + t.text);
  }

  // The reference as written, its sheet prefix and all, without the "#" it ends with.
  void Spill(const Token& t) {
    Replace(t, "_xlfn.ANCHORARRAY(" + std::string(body_.substr(t.begin, t.end - 1 - t.begin)) + ")");
  }

  void Replace(const Token& t, std::string text) { edits_[t.begin] = std::move(text); }

  std::string_view body_;
  const std::vector<Token>& tokens_;
  std::vector<Frame> frames_;
  std::vector<std::string> bound_;
  std::map<std::size_t, std::string> edits_;
  std::vector<std::size_t> closeAfter_;
};

}  // namespace

std::string FormulaForFile(const std::string& formula) {
  std::string_view body(formula);
  if (body.starts_with('=')) body.remove_prefix(1);
  if (!MayLackPrefixes(body)) return formula;
  std::vector<Token> tokens;
  std::string error;
  if (!formula::Tokenize(body, tokens, error)) return formula;
  const auto edits = Prefixer(body, tokens).Edits();
  if (edits.empty()) return formula;
  return formula::RewriteFormula(formula, [&](const Token& t, std::size_t& from, std::string& text) {
    const auto it = edits.find(t.begin);
    if (it == edits.end()) return false;
    from = t.begin;
    text = it->second;
    return true;
  });
}

}  // namespace xl

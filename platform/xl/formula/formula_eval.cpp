// Evaluation of a formula: a recursive-descent reading of its tokens that computes as it reads,
// with the host's operator precedence (":" in references, unary minus, %, ^, * /, + -, &, comparisons).
// The reading and the functions are our own: the formula library Debian ships (libixion 0.17) has
// no COUNT, ROUND, INDEX or MATCH, gives other errors than the host's, and misreads error
// literals, exponents and percentages.
#include <cmath>
#include <stdexcept>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/formula/formula_value.h"

namespace xl {
namespace formula {
namespace {

constexpr int kMaxNameDepth = 16;
// Parentheses and function calls nest at most this deep (the host's own limit); deeper formulas are
// refused, so that no typed text can exhaust the stack.
constexpr int kMaxNesting = 64;

struct SyntaxError : std::runtime_error {
  SyntaxError() : std::runtime_error("formula syntax") {}
};

struct ErrorLiteralEntry {
  int code;
  const char* text;
};
constexpr ErrorLiteralEntry kErrorLiterals[] = {
    {kErrNull, "#NULL!"}, {kErrDiv0, "#DIV/0!"}, {kErrValue, "#VALUE!"}, {kErrRef, "#REF!"},
    {kErrName, "#NAME?"}, {kErrNum, "#NUM!"},    {kErrNA, "#N/A"}};

Area AreaOf(const Token& t) {
  Area a;
  a.row1 = t.first.hasRow ? t.first.row : 1;
  a.row2 = t.last.hasRow ? t.last.row : kMaxRows;
  a.col1 = t.first.hasCol ? t.first.col : 1;
  a.col2 = t.last.hasCol ? t.last.col : kMaxColumns;
  if (a.row1 > a.row2) std::swap(a.row1, a.row2);
  if (a.col1 > a.col2) std::swap(a.col1, a.col2);
  return a;
}

class Reader {
 public:
  // readOnly: only the grammar is followed; functions and names are not called but give Empty.
  Reader(const std::vector<Token>& tokens, const Context& cx, bool readOnly = false)
      : t_(tokens), cx_(cx), readOnly_(readOnly) {}

  Value All() {
    Value v = Comparison();
    if (i_ != t_.size()) throw SyntaxError();
    return v;
  }

 private:
  bool AtOperator(std::string_view op) const {
    return i_ < t_.size() && t_[i_].kind == TokenKind::Operator && t_[i_].text == op;
  }
  bool At(TokenKind k) const { return i_ < t_.size() && t_[i_].kind == k; }

  Value Comparison() {
    Value left = Concat();
    for (;;) {
      std::string op;
      for (const char* c : {"=", "<>", "<", ">", "<=", ">="})
        if (AtOperator(c)) op = c;
      if (op.empty()) return left;
      ++i_;
      Value right = Concat();
      left = MapItems({left, right}, cx_, [&](const std::vector<Value>& v) {
        vb::Variant a = Scalar(v[0], cx_), b = Scalar(v[1], cx_);
        if (a.IsError()) return Value::Of(a);
        if (b.IsError()) return Value::Of(b);
        int c = CompareValues(a, b);
        bool r = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0
               : op == ">" ? c > 0 : op == "<=" ? c <= 0 : c >= 0;
        return Value::Of(r);
      });
    }
  }

  Value Concat() {
    Value left = Additive();
    while (AtOperator("&")) {
      ++i_;
      Value right = Additive();
      left = MapItems({left, right}, cx_, [&](const std::vector<Value>& v) {
        vb::Variant a = Scalar(v[0], cx_), b = Scalar(v[1], cx_);
        return Value::Of(a.IsError() ? a : b.IsError() ? b : vb::Variant(ToText(a) + ToText(b)));
      });
    }
    return left;
  }

  // An arithmetic operator on two operands, item by item over arrays.
  Value Arithmetic(char op, const Value& a, const Value& b) const {
    return MapItems({a, b}, cx_, [&](const std::vector<Value>& v) {
      return Arithmetic(op, Scalar(v[0], cx_), Scalar(v[1], cx_));
    });
  }

  static Value Arithmetic(char op, const vb::Variant& a, const vb::Variant& b) {
    double x = 0, y = 0;
    int err = 0;
    if (!ToNumber(a, x, err) || !ToNumber(b, y, err)) return Value::Of(Err(err));
    double r = 0;
    switch (op) {
      case '+': r = x + y; break;
      case '-': r = x - y; break;
      case '*': r = x * y; break;
      case '/':
        if (y == 0) return Value::Of(Err(kErrDiv0));
        r = x / y;
        break;
      default:
        if (x == 0 && y <= 0) return Value::Of(Err(y == 0 ? kErrNum : kErrDiv0));
        r = std::pow(x, y);
    }
    if (!std::isfinite(r)) return Value::Of(Err(kErrNum));
    return Value::Of(r);
  }

  Value Binary(Value (Reader::*next)(), std::string_view ops) {
    Value left = (this->*next)();
    for (;;) {
      if (i_ >= t_.size() || t_[i_].kind != TokenKind::Operator || t_[i_].text.size() != 1 ||
          ops.find(t_[i_].text[0]) == std::string_view::npos)
        return left;
      char op = t_[i_++].text[0];
      Value right = (this->*next)();
      left = Arithmetic(op, left, right);
    }
  }
  Value Additive() { return Binary(&Reader::Term, "+-"); }
  Value Term() { return Binary(&Reader::Power, "*/"); }
  Value Power() { return Binary(&Reader::Unary, "^"); }

  Value Unary() {
    bool negate = false;
    for (; AtOperator("-") || AtOperator("+"); ++i_)
      if (t_[i_].text == "-") negate = !negate;
    Value v = Primary();
    while (AtOperator("%")) {
      ++i_;
      v = Arithmetic('/', v, Value::Of(100.0));
    }
    return negate ? Arithmetic('-', Value::Of(0.0), v) : v;
  }

  Value Primary() {
    if (i_ >= t_.size() || nesting_ >= kMaxNesting) throw SyntaxError();
    struct Nest {
      int& n;
      explicit Nest(int& depth) : n(depth) { ++n; }
      ~Nest() { --n; }
    } nest(nesting_);
    const Token& t = t_[i_++];
    switch (t.kind) {
      case TokenKind::Number: return Value::Of(t.number);
      case TokenKind::String: return Value::Of(t.text);
      case TokenKind::Bool: return Value::Of(t.number != 0);
      case TokenKind::Error: return Value::Of(Err(ErrorCodeOf(t.text)));
      case TokenKind::Reference: {
        const int sheet = SheetOf(t);
        if (sheet < 0) return Value::Of(Err(kErrRef));
        return Value::Ref(sheet, AreaOf(t));
      }
      case TokenKind::Name: return Name(t);
      case TokenKind::Function: return Function(t.text);
      case TokenKind::Open: {
        Value v = Comparison();
        if (!At(TokenKind::Close)) throw SyntaxError();
        ++i_;
        return v;
      }
      default: throw SyntaxError();
    }
  }

  // A prefix naming another workbook ('[1]Sheet name'!A1, [1]Plain!A1).
  static bool OfOtherWorkbook(const Token& t) { return t.hasSheet && t.sheet.starts_with('['); }

  // The sheet a reference names: its own, one of the workbook by its prefix, or one of a workbook
  // linked to whose values the workbook keeps; -1 when there is none. The host opens no other
  // workbook: one whose values are not kept leaves the formula's value not the host's to tell, and
  // the stored one stands.
  int SheetOf(const Token& t) const {
    if (!t.hasSheet) return cx_.sheet;
    if (!OfOtherWorkbook(t)) return cx_.cells.SheetIndex(t.sheet);
    const int sheet = cx_.cells.LinkedSheetIndex(t.sheet);
    if (sheet < 0) ++CallsBeyondHost();
    return sheet;
  }

  Value Name(const Token& t) {
    if (readOnly_) return Value::Of(vb::Variant());
    // The names of another workbook are not kept.
    if (OfOtherWorkbook(t)) {
      ++CallsBeyondHost();
      return Value::Of(Err(kErrRef));
    }
    int sheet = cx_.sheet;
    if (t.hasSheet && (sheet = cx_.cells.SheetIndex(t.sheet)) < 0) return Value::Of(Err(kErrRef));
    std::string refersTo;
    if (cx_.depth >= kMaxNameDepth || !cx_.cells.DefinedName(t.text, sheet, refersTo))
      return Value::Of(Err(kErrName));
    std::string_view body(refersTo);
    if (!body.empty() && body.front() == '=') body.remove_prefix(1);
    Context inner{cx_.cells, sheet, cx_.row, cx_.col, cx_.depth + 1, cx_.arrayItemsLeft};
    return EvaluateText(body, inner);
  }

  Value Function(const std::string& name) {
    if (!At(TokenKind::Open)) throw SyntaxError();
    ++i_;
    std::vector<Value> args;
    if (At(TokenKind::Close)) {
      ++i_;
      return readOnly_ ? Value::Of(vb::Variant()) : CallFunction(name, args, cx_);
    }
    for (;;) {
      if (At(TokenKind::Separator) || At(TokenKind::Close)) {
        Value missing;
        missing.missing = true;
        args.push_back(missing);
      } else {
        args.push_back(Comparison());
      }
      if (At(TokenKind::Separator)) { ++i_; continue; }
      if (At(TokenKind::Close)) { ++i_; break; }
      throw SyntaxError();
    }
    return readOnly_ ? Value::Of(vb::Variant()) : CallFunction(name, args, cx_);
  }

  const std::vector<Token>& t_;
  const Context& cx_;
  bool readOnly_;
  std::size_t i_ = 0;
  int nesting_ = 0;
};

// A workbook of empty sheets: what the grammar check reads references from.
class NoCells : public FormulaCells {
 public:
  int SheetIndex(std::string_view) const override { return 0; }
  vb::Variant Value(int, long, long) const override { return vb::Variant(); }
  void ForEachValue(int, const Area&, const std::function<void(long, long, const vb::Variant&)>&) const override {}
  bool DefinedName(std::string_view, int, std::string&) const override { return false; }
};

}  // namespace

Value EvaluateText(std::string_view formula, const Context& cx) {
  std::vector<Token> tokens;
  std::string error;
  // A formula the host cannot read (text of another dialect) gives #NAME?, which stands for no value
  // of it: the value it has in the file is not the host's to replace.
  if (!Tokenize(formula, tokens, error) || tokens.empty()) {
    ++CallsBeyondHost();
    return Value::Of(Err(kErrName));
  }
  try {
    return Reader(tokens, cx).All();
  } catch (const SyntaxError&) {
    ++CallsBeyondHost();
    return Value::Of(Err(kErrName));
  }
}

bool Readable(std::string_view formula) {
  std::vector<Token> tokens;
  std::string error;
  if (!Tokenize(formula, tokens, error) || tokens.empty()) return false;
  const NoCells none;
  long arrayItemsLeft = 0;
  const Context cx{none, 0, 1, 1, 0, &arrayItemsLeft};
  try {
    Reader(tokens, cx, true).All();
    return true;
  } catch (const SyntaxError&) {
    return false;
  }
}

}  // namespace formula

bool IsReadableFormula(std::string_view text) {
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  return formula::Readable(text);
}

std::string ErrorLiteral(int code) {
  for (const auto& e : formula::kErrorLiterals)
    if (e.code == code) return e.text;
  return "";
}

int ErrorCodeOf(std::string_view literal) {
  for (const auto& e : formula::kErrorLiterals)
    if (literal == e.text) return e.code;
  return 0;
}

vb::Variant EvaluateFormula(std::string_view text, const FormulaCells& cells, int sheet, long row,
                            long col) {
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  long arrayItemsLeft = formula::kMaxArrayItems;
  formula::Context cx{cells, sheet, row, col, 0, &arrayItemsLeft};
  vb::Variant v = formula::Scalar(formula::EvaluateText(text, cx), cx);
  // A formula shows 0 for an empty cell it points at; whole numbers come back as Double.
  if (v.IsEmpty()) return 0.0;
  if (v.IsLong()) return static_cast<double>(v.AsLong());
  return v;
}

}  // namespace xl

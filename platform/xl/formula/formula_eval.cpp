// Evaluation of a formula: a recursive-descent reading of its tokens that computes as it reads,
// with the host's operator precedence (":" in references, unary minus, %, ^, * /, + -, &, comparisons).
// The reading and the functions are our own: the formula library Debian ships (libixion 0.17) has
// no COUNT, ROUND, INDEX or MATCH, gives other errors than the host's, and misreads error
// literals, exponents and percentages.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/formula/formula_value.h"
#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/formula/functions/function_table.h"
#include "platform/xl/formula/functions/lifting.h"

namespace xl {
namespace formula {

// A name LET or LAMBDA binds, and its value.
struct Binding {
  std::string name;  // upper case, without the "_xlpm." files write it with
  Value value;
};
using Scope = std::vector<Binding>;

// A function value: its parameters, its body (tokens [begin, end) of the formula it was written
// in) and the names LET and LAMBDA bound where it was written.
struct Lambda {
  std::vector<std::string> params;
  std::shared_ptr<const std::vector<Token>> tokens;
  std::size_t begin = 0, end = 0;
  Scope seen;
};

namespace {

constexpr int kMaxNameDepth = 16;
// Parentheses and function calls nest at most this deep (the host's own limit); deeper formulas are
// refused, so that no typed text can exhaust the stack.
constexpr int kMaxNesting = 64;
// All evaluations on a thread (formulas, the names they read, the function values they call) nest at
// most this deep together: a LAMBDA that calls itself stops there with #NUM!.
constexpr int kMaxThreadNesting = kMaxNameDepth * kMaxNesting;

struct SyntaxError : std::runtime_error {
  SyntaxError() : std::runtime_error("formula syntax") {}
};
struct TooDeep : std::runtime_error {
  TooDeep() : std::runtime_error("calls nested too deep") {}
};

int& ThreadNesting() {
  thread_local int depth = 0;
  return depth;
}

// Nesting also stops at this much stack below the outermost evaluation of the thread, whatever the
// frames cost (builds with sanitizers make them several times larger).
constexpr std::ptrdiff_t kMaxStackBytes = 2 << 20;

const char*& ThreadStackBase() {
  thread_local const char* base = nullptr;
  return base;
}

bool StackTooDeep() {
  const char here = 0;
  if (ThreadNesting() == 0) ThreadStackBase() = &here;
  return ThreadStackBase() - &here > kMaxStackBytes;
}

// How many more calls of function values the formula being evaluated on this thread may make, so
// that a LAMBDA that calls itself twice at each step ends with #NUM! within a second instead of
// holding the host for hours (MAP and its kin call one for each item: 65,536 items at most).
constexpr long kMaxLambdaCalls = 1L << 16;
long& LambdaCallsLeft() {
  thread_local long left = kMaxLambdaCalls;
  return left;
}

// A name LET or LAMBDA binds as files write it ("_xlpm.rate") or as typed ("rate"), in upper case.
std::string ParameterName(std::string_view name) {
  std::string upper = vb::AsciiUpper(name);
  if (upper.starts_with("_XLPM.")) upper.erase(0, 6);
  return upper;
}

struct ErrorLiteralEntry {
  int code;
  const char* text;
};
constexpr ErrorLiteralEntry kErrorLiterals[] = {
    {kErrNull, "#NULL!"}, {kErrDiv0, "#DIV/0!"}, {kErrValue, "#VALUE!"}, {kErrRef, "#REF!"},
    {kErrName, "#NAME?"}, {kErrNum, "#NUM!"},    {kErrNA, "#N/A"},    {kErrSpill, "#SPILL!"},
    {kErrCalc, "#CALC!"}};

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

std::string WithoutPrefix(const std::string& name) {
  std::string_view n(name);
  for (bool again = true; again;) {
    again = false;
    for (std::string_view prefix : {"_XLFN.", "_XLWS."})
      if (n.size() > prefix.size() && n.starts_with(prefix)) {
        n.remove_prefix(prefix.size());
        again = true;
      }
  }
  return std::string(n);
}

}  // namespace

int TablePart(const TableCells& table, const TableSpec& spec, long row, Area& out) {
  const Area& r = table.range;
  const long dataFirst = r.row1 + (table.headerRow ? 1 : 0);
  const long dataLast = r.row2 - (table.totalsRow ? 1 : 0);
  long top = dataFirst, bottom = dataLast;
  if (spec.all) {
    top = r.row1;
    bottom = r.row2;
  } else if (spec.thisRow) {
    if (row < dataFirst || row > dataLast) return kErrValue;
    top = bottom = row;
  } else if (spec.headers || spec.totals) {
    if ((spec.headers && !table.headerRow) || (spec.totals && !table.totalsRow)) return kErrRef;
    top = spec.headers ? r.row1 : spec.data ? dataFirst : r.row2;
    bottom = spec.totals ? r.row2 : spec.data ? dataLast : r.row1;
  }
  auto column = [&](const std::string& name) -> long {
    for (std::size_t i = 0; i < table.columns.size(); ++i)
      if (vb::StrComp(name, table.columns[i], vb::CompareMethod::Text) == 0) return r.col1 + static_cast<long>(i);
    return 0;
  };
  long left = r.col1, right = r.col2;
  if (!spec.column1.empty()) {
    left = right = column(spec.column1);
    if (!spec.column2.empty()) right = column(spec.column2);
    if (left == 0 || right == 0) return kErrRef;
    if (left > right) std::swap(left, right);
  }
  if (top > bottom) return kErrRef;
  out = Area{top, left, bottom, right};
  return 0;
}

namespace {

class Reader {
 public:
  // readOnly: only the grammar is followed; functions and names are not called but give Empty.
  // scope: the names LET and LAMBDA bound around the tokens read.
  Reader(std::shared_ptr<const std::vector<Token>> tokens, const Context& cx, bool readOnly = false,
         Scope scope = {})
      : tokens_(std::move(tokens)), t_(*tokens_), cx_(cx), readOnly_(readOnly), scope_(std::move(scope)) {}

  Value All() {
    whole_ = true;
    Value v = Comparison();
    if (i_ != t_.size()) throw SyntaxError();
    return v;
  }

  // The body of a function value: the operand that tokens [begin, end) hold.
  Value Body(std::size_t begin, std::size_t end) {
    i_ = begin;
    Value v = Comparison();
    if (i_ != end) throw SyntaxError();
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
      left = MapPairs(Operand(left), Operand(right), cx_, [&](const vb::Variant& a, const vb::Variant& b) {
        if (a.IsError()) return a;
        if (b.IsError()) return b;
        int c = CompareOperands(a, b);
        bool r = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0
               : op == ">" ? c > 0 : op == "<=" ? c <= 0 : c >= 0;
        return vb::Variant(r);
      });
    }
  }

  Value Concat() {
    Value left = Additive();
    while (AtOperator("&")) {
      ++i_;
      Value right = Additive();
      left = MapPairs(Operand(left), Operand(right), cx_, [&](const vb::Variant& a, const vb::Variant& b) {
        return a.IsError() ? a : b.IsError() ? b : Scalar(TextResult(ToText(a) + ToText(b)), cx_);
      });
    }
    return left;
  }

  // An operand of an operator. Inside an argument a function of arrays reads as an array (those of
  // SUMPRODUCT, the array of INDEX, …) a range of several cells takes part cell by cell, as an
  // array: "SUMPRODUCT(--(A1:A5>2))" compares each cell. Elsewhere a range meets an operator by
  // implicit intersection.
  Value Operand(const Value& v) const {
    if (cx_.arrayMode) return ArrayOperand(v, cx_);
    if (readOnly_ || !arrayContext_ || !v.isRef || v.ref.area.IsSingleCell()) return v;
    return RangeArray(v.ref, cx_);
  }

  // An arithmetic operator on two operands, item by item over arrays. `last`: the formula's last
  // operation, where a sum or difference near zero is 0.
  Value Arithmetic(char op, const Value& a, const Value& b, bool last = false) const {
    return MapPairs(Operand(a), Operand(b), cx_,
                    [&](const vb::Variant& x, const vb::Variant& y) { return Arithmetic(op, x, y, last); });
  }

  vb::Variant Arithmetic(char op, const vb::Variant& a, const vb::Variant& b, bool last) const {
    double x = 0, y = 0;
    int err = 0;
    if (!ToNumber(a, cx_, x, err) || !ToNumber(b, cx_, y, err)) return Err(err);
    double r = 0;
    switch (op) {
      case '+': r = last && CancelOut(x, y) ? 0 : x + y; break;
      case '-': r = last && CancelOut(x, -y) ? 0 : x - y; break;
      case '*': r = x * y; break;
      case '/':
        if (y == 0) return Err(kErrDiv0);
        r = x / y;
        break;
      default:
        if (x == 0 && y <= 0) return Err(y == 0 ? kErrNum : kErrDiv0);
        r = std::pow(x, y);
    }
    if (!std::isfinite(r)) return Err(kErrNum);
    return r;
  }

  Value Binary(Value (Reader::*next)(), std::string_view ops) {
    Value left = (this->*next)();
    for (;;) {
      if (i_ >= t_.size() || t_[i_].kind != TokenKind::Operator || t_[i_].text.size() != 1 ||
          ops.find(t_[i_].text[0]) == std::string_view::npos)
        return left;
      char op = t_[i_++].text[0];
      Value right = (this->*next)();
      // The last operation of a whole formula, outside parentheses and arguments ("=0.1+0.2-0.3",
      // not "=(0.5-0.4-0.1)"): there the program makes a sum of operands that cancel 0.
      const bool last = whole_ && nesting_ == 0 && i_ == t_.size();
      left = Arithmetic(op, left, right, last);
    }
  }
  Value Additive() { return Binary(&Reader::Term, "+-"); }
  Value Term() { return Binary(&Reader::Power, "*/"); }
  Value Power() { return Binary(&Reader::Unary, "^"); }

  Value Unary() {
    int minuses = 0;
    for (; AtOperator("-") || AtOperator("+"); ++i_)
      if (t_[i_].text == "-") ++minuses;
    const bool single = AtOperator("@") && (++i_, true);
    Value v = Intersection();
    if (single) v = Value::Of(Scalar(v, cx_));
    while (AtOperator("%")) {
      ++i_;
      v = Arithmetic('/', v, Value::Of(100.0));
    }
    if (minuses == 0) return v;
    // Minus signs make a number of what follows ("--TRUE" is 1), each turning its sign.
    v = Arithmetic('-', Value::Of(0.0), v);
    return minuses % 2 == 0 ? Arithmetic('-', Value::Of(0.0), v) : v;
  }

  Value Primary() {
    if (i_ >= t_.size()) throw SyntaxError();
    // What nests is a call, parentheses or an array constant: an operand inside the deepest call
    // the host allows is read.
    const TokenKind opens = t_[i_].kind;
    if (nesting_ >= kMaxNesting &&
        (opens == TokenKind::Function || opens == TokenKind::Open || opens == TokenKind::ArrayOpen))
      throw SyntaxError();
    if (ThreadNesting() >= kMaxThreadNesting || StackTooDeep()) throw TooDeep();
    struct Nest {
      int& n;
      explicit Nest(int& depth) : n(depth) { ++n; }
      ~Nest() { --n; }
    } nest(nesting_), threadNest(ThreadNesting());
    const Token& t = t_[i_++];
    switch (t.kind) {
      case TokenKind::Number: return Value::Of(t.number);
      case TokenKind::String: return Value::Of(t.text);
      case TokenKind::Bool: return Value::Of(t.number != 0);
      case TokenKind::Error: return Value::Of(Err(ErrorCodeOf(t.text)));
      case TokenKind::Reference: return Reference(t);
      case TokenKind::TableRef: return TableReference(t);
      case TokenKind::Name: return Name(t);
      case TokenKind::Function: return Calls(Function(t.text));
      case TokenKind::ArrayOpen: return ArrayConstant();
      case TokenKind::Open: {
        // Parentheses around one operand, or around the areas of a union "(A1:B2,D4)".
        std::vector<Value> areas{Comparison()};
        while (At(TokenKind::Separator) && t_[i_].text == ",") {
          ++i_;
          areas.push_back(Comparison());
        }
        if (!At(TokenKind::Close)) throw SyntaxError();
        ++i_;
        return Calls(areas.size() == 1 ? areas.front() : Union(areas));
      }
      default: throw SyntaxError();
    }
  }

  // Operands joined by a reference operator: errors pass through, what is no reference gives
  // #VALUE!, two references give join's result.
  Value ReferenceOperator(std::string_view op, Value (Reader::*next)(), Value (*join)(const Value&, const Value&)) {
    Value v = (this->*next)();
    while (AtOperator(op)) {
      ++i_;
      Value w = (this->*next)();
      if (readOnly_ || v.scalar.IsError()) continue;
      if (w.scalar.IsError()) v = w;
      else if (!v.isRef || !w.isRef) v = Value::Of(Err(kErrValue));
      else v = join(v, w);
    }
    return v;
  }

  // The range operator ("A1:INDEX(B1:B9,3)", "Start:B9"): the smallest area that holds both.
  static Value SpanOf(const Value& v, const Value& w) {
    const Area& a = v.ref.area;
    const Area& b = w.ref.area;
    if (v.ref.sheet != w.ref.sheet) return Value::Of(Err(kErrValue));
    return Value::Ref(v.ref.sheet, Area{std::min(a.row1, b.row1), std::min(a.col1, b.col1), std::max(a.row2, b.row2),
                                        std::max(a.col2, b.col2)});
  }
  // The intersection (a space): "A1:C3 B2:B9" is B2:B3; #NULL! where the two do not meet.
  static Value IntersectionOf(const Value& v, const Value& w) {
    const Area& a = v.ref.area;
    const Area& b = w.ref.area;
    const Area both{std::max(a.row1, b.row1), std::max(a.col1, b.col1), std::min(a.row2, b.row2),
                    std::min(a.col2, b.col2)};
    if (v.ref.sheet != w.ref.sheet || both.row1 > both.row2 || both.col1 > both.col2) return Value::Of(Err(kErrNull));
    return Value::Ref(v.ref.sheet, both);
  }
  // The range operator binds closest, then the intersection.
  Value Span() { return ReferenceOperator(":", &Reader::Primary, &Reader::SpanOf); }
  Value Intersection() { return ReferenceOperator(" ", &Reader::Span, &Reader::IntersectionOf); }

  // A cell or range of one sheet, or of a run of sheets ("Jan:Mar!A1"), whose cells count as one
  // list of values; a spill reference ("A1#") the cells its dynamic array fills.
  Value Reference(const Token& t) {
    const int sheet = SheetOf(t);
    if (sheet < 0) return Value::Of(Err(kErrRef));
    if (t.spill) return SpillReference(Value::Ref(sheet, AreaOf(t)), cx_);
    if (t.sheetLast.empty()) return Value::Ref(sheet, AreaOf(t));
    if (OfOtherWorkbook(t)) {
      ++CallsBeyondHost();
      return Value::Of(Err(kErrRef));
    }
    int last = cx_.cells.SheetIndex(t.sheetLast);
    if (last < 0) return Value::Of(Err(kErrRef));
    std::vector<Value> areas;
    for (int i = std::min(sheet, last); i <= std::max(sheet, last); ++i) areas.push_back(Value::Ref(i, AreaOf(t)));
    return Union(areas);
  }

  // The values of several areas (of a union or a run of sheets) in one list, as the functions that
  // take them (SUM, COUNT, MAX, …) see them: the cells that hold a value, area after area.
  Value Union(const std::vector<Value>& areas) const {
    if (readOnly_) return Value::Of(vb::Variant());
    std::vector<vb::Variant> items;
    for (const Value& a : areas) {
      if (a.scalar.IsError()) return a;
      if (!a.isRef) return Value::Of(Err(kErrValue));
      bool full = false;
      cx_.cells.ForEachValue(a.ref.sheet, a.ref.area, [&](long, long, const vb::Variant& v) {
        if (full) return;
        full = static_cast<long long>(items.size()) >= *cx_.arrayItemsLeft;
        if (!full) items.push_back(v);
      });
      if (full) return Value::Of(Err(kErrNum));
    }
    std::shared_ptr<Array> out = NewArray(1, std::max<long>(1, static_cast<long>(items.size())), cx_);
    if (!out) return Value::Of(Err(kErrNum));
    std::move(items.begin(), items.end(), out->items.begin());
    Value joined = Value::Of(std::shared_ptr<const Array>(std::move(out)));
    auto refs = std::make_shared<std::vector<RangeRef>>();
    for (const Value& a : areas) refs->push_back(a.ref);
    joined.areas = std::move(refs);
    return joined;
  }

  // A structured reference: the cells of the part of the table it names.
  Value TableReference(const Token& t) {
    if (readOnly_) return Value::Of(vb::Variant());
    TableCells table;
    if (!cx_.cells.Table(t.text, cx_.sheet, cx_.row, cx_.col, table)) return Value::Of(Err(kErrRef));
    Area area;
    const int code = TablePart(table, t.table, cx_.row, area);
    if (code != 0) return Value::Of(Err(code));
    return Value::Ref(table.sheet, area);
  }

  // An array constant "{1,2;3,4}": rows of numbers, texts, logical values and errors, columns
  // divided by ",", rows by ";", every row as long as the first.
  Value ArrayConstant() {
    std::vector<vb::Variant> items;
    long cols = 0, rows = 1, inRow = 0;
    for (;;) {
      bool negative = false;
      while (AtOperator("-") || AtOperator("+")) negative ^= t_[i_++].text == "-";
      if (i_ >= t_.size()) throw SyntaxError();
      const Token& item = t_[i_++];
      switch (item.kind) {
        case TokenKind::Number: items.emplace_back(negative ? -item.number : item.number); break;
        case TokenKind::String: items.emplace_back(item.text); break;
        case TokenKind::Bool: items.emplace_back(item.number != 0); break;
        case TokenKind::Error: items.push_back(Err(ErrorCodeOf(item.text))); break;
        default: throw SyntaxError();
      }
      if (negative && item.kind != TokenKind::Number) throw SyntaxError();
      ++inRow;
      if (At(TokenKind::ArrayClose) || (At(TokenKind::Separator) && t_[i_].text == ";")) {
        if (cols == 0) cols = inRow;
        else if (inRow != cols) throw SyntaxError();
        inRow = 0;
        if (At(TokenKind::ArrayClose)) break;
        ++rows;
      } else if (!At(TokenKind::Separator)) {
        throw SyntaxError();
      }
      ++i_;
    }
    ++i_;
    if (readOnly_) return Value::Of(vb::Variant());
    std::shared_ptr<Array> out = NewArray(rows, cols, cx_);
    if (!out) return Value::Of(Err(kErrNum));
    std::move(items.begin(), items.end(), out->items.begin());
    return Value::Of(std::shared_ptr<const Array>(std::move(out)));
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
    // A name LET or LAMBDA bound comes before a defined name of the workbook.
    if (!t.hasSheet)
      if (std::optional<Value> bound = Bound(t.text)) return *bound;
    // The names of another workbook are not kept.
    if (OfOtherWorkbook(t)) {
      ++CallsBeyondHost();
      return Value::Of(Err(kErrRef));
    }
    int sheet = cx_.sheet;
    if (t.hasSheet && (sheet = cx_.cells.SheetIndex(t.sheet)) < 0) return Value::Of(Err(kErrRef));
    return DefinedName(t.text, sheet).value_or(Value::Of(Err(kErrName)));
  }

  // The value of a defined name seen from a sheet; nothing when it is not defined (or names nest
  // too deep).
  std::optional<Value> DefinedName(std::string_view name, int sheet) const {
    std::string refersTo;
    if (cx_.depth >= kMaxNameDepth || !cx_.cells.DefinedName(name, sheet, refersTo)) return std::nullopt;
    std::string_view body(refersTo);
    if (!body.empty() && body.front() == '=') body.remove_prefix(1);
    // The relative references of a name stand relative to A1: seen from the cell that uses it.
    const std::string seen = NameSeenFrom(body, cx_.row, cx_.col);
    Context inner{cx_.cells, sheet, cx_.row, cx_.col, cx_.depth + 1, cx_.arrayItemsLeft, cx_.arrayMode};
    return EvaluateText(seen, inner);
  }

  // The value LET or LAMBDA bound to a name here, the innermost first; nothing for a name not bound.
  std::optional<Value> Bound(std::string_view name) const {
    if (scope_.empty()) return std::nullopt;
    const std::string key = ParameterName(name);
    for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
      if (it->name == key) return it->value;
    return std::nullopt;
  }

  // Whether a parameter's name stands here: a name alone before a separator, as LET and LAMBDA
  // declare them. A name that reads as a cell ("a1") is a reference, never a parameter.
  bool AtParameter() const {
    return At(TokenKind::Name) && !t_[i_].hasSheet && i_ + 1 < t_.size() && t_[i_ + 1].kind == TokenKind::Separator;
  }

  // LET(name1, value1, [name2, value2, …,] calculation): each name stands for its value in the
  // values after it and in the calculation.
  Value Let() {
    if (!At(TokenKind::Open)) throw SyntaxError();
    ++i_;
    const std::size_t outer = scope_.size();
    while (AtParameter()) {
      std::string name = ParameterName(t_[i_].text);
      i_ += 2;
      Value v = Comparison();
      if (!At(TokenKind::Separator)) throw SyntaxError();
      ++i_;
      scope_.push_back({std::move(name), std::move(v)});
    }
    if (scope_.size() == outer) throw SyntaxError();
    Value result = Comparison();
    if (!At(TokenKind::Close)) throw SyntaxError();
    ++i_;
    scope_.erase(scope_.begin() + static_cast<std::ptrdiff_t>(outer), scope_.end());
    return result;
  }

  // LAMBDA([parameter1, …,] calculation): a function value; its calculation is read here for its
  // grammar alone and computed at each call.
  Value MakeLambda() {
    if (!At(TokenKind::Open)) throw SyntaxError();
    ++i_;
    auto f = std::make_shared<Lambda>();
    while (AtParameter()) {
      std::string name = ParameterName(t_[i_].text);
      if (std::find(f->params.begin(), f->params.end(), name) != f->params.end()) throw SyntaxError();
      f->params.push_back(std::move(name));
      i_ += 2;
    }
    f->begin = i_;
    const bool readOnly = readOnly_;
    readOnly_ = true;
    Comparison();
    readOnly_ = readOnly;
    f->end = i_;
    if (!At(TokenKind::Close)) throw SyntaxError();
    ++i_;
    if (readOnly_) return Value::Of(vb::Variant());
    f->tokens = tokens_;
    f->seen = scope_;
    Value v = Value::Of(Err(kErrCalc));
    v.lambda = std::move(f);
    return v;
  }

  // The arguments of a call from its "(" to its ")"; an argument left out is a missing value.
  // arrayContextOf, where given, tells for each argument (by its place) whether it is read in an
  // array context.
  std::vector<Value> Arguments(const std::function<bool(std::size_t)>& arrayContextOf = {}) {
    if (!At(TokenKind::Open)) throw SyntaxError();
    ++i_;
    std::vector<Value> args;
    if (At(TokenKind::Close)) {
      ++i_;
      return args;
    }
    for (;;) {
      if (arrayContextOf) arrayContext_ = arrayContextOf(args.size());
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
    return args;
  }

  // IF whose condition is a single value computes only the branch it takes, as the spreadsheet
  // program does: a LAMBDA that calls itself in the other branch stops at its base case. The branch
  // not taken is read for its grammar alone.
  Value If() {
    if (!At(TokenKind::Open)) throw SyntaxError();
    ++i_;
    std::vector<Value> args;
    auto missing = [] {
      Value m;
      m.missing = true;
      return m;
    };
    args.push_back(At(TokenKind::Separator) || At(TokenKind::Close) ? missing() : Comparison());
    const Value& c = args.front();
    const bool single = !c.IsArray() && !(c.isRef && !c.ref.area.IsSingleCell());
    std::size_t taken = 0;  // the argument the condition takes; 0 for neither (an error)
    if (single) {
      bool cond = false;
      int err = 0;
      if (ToBool(Scalar(c, cx_), cond, err)) taken = cond ? 1 : 2;
    }
    while (At(TokenKind::Separator)) {
      ++i_;
      if (At(TokenKind::Separator) || At(TokenKind::Close)) {
        args.push_back(missing());
      } else if (single && args.size() != taken) {
        readOnly_ = true;
        Comparison();
        readOnly_ = false;
        args.push_back(Value::Of(vb::Variant()));
      } else {
        args.push_back(Comparison());
      }
    }
    if (!At(TokenKind::Close)) throw SyntaxError();
    ++i_;
    return cx_.arrayMode ? CallInArray("IF", std::move(args)) : CallFunction("IF", args, cx_);
  }

  // An operand called with arguments right after it: "LAMBDA(x,x+1)(2)".
  Value Calls(Value v) {
    while (At(TokenKind::Open)) {
      std::vector<Value> args = Arguments();
      if (!readOnly_) v = CallLambda(v, args, cx_);
    }
    return v;
  }

  // A function by its name, the prefixes the file format gives later functions aside
  // ("_xlfn.IFNA", "_xlfn._xlws.SORT") where the host has the function.
  Value Function(const std::string& written) {
    const std::string plain = WithoutPrefix(written);
    if (plain == "LET") return Let();
    if (plain == "LAMBDA") return MakeLambda();
    if (plain == "IF" && !readOnly_) return If();
    // A function value bound to a name by LET or LAMBDA, called by the name: "f(2)".
    if (std::optional<Value> bound = Bound(written)) {
      std::vector<Value> args = Arguments();
      return readOnly_ ? Value::Of(vb::Variant()) : CallLambda(*bound, args, cx_);
    }
    const std::string& name = HostHasFunction(plain) ? plain : written;
    // The arguments of a function that takes arrays are read as arrays where it takes no single
    // value; in an array context, each argument of a function that takes arrays or single values.
    // Any other function's arguments are not.
    const FunctionSpec* spec = FindFunction(name);
    const bool itemwise = spec && spec->itemwise;
    std::vector<Value> args;
    {
      const bool outer = arrayContext_;
      const bool everyArgument = outer && (TakesArrays(name) || itemwise || LiftsOverArrays(name));
      try {
        args = Arguments([&](std::size_t i) { return everyArgument || ReadsArgumentAsArray(name, i); });
      } catch (...) {
        arrayContext_ = outer;
        throw;
      }
      arrayContext_ = outer;
    }
    if (readOnly_) return Value::Of(vb::Variant());
    // A function of single values among the arguments of one that takes arrays works on every cell
    // of a range it is given ("SUMPRODUCT(LEN(A1:A5))").
    if (arrayContext_ && itemwise)
      for (Value& a : args) a = Operand(a);
    // A function that takes a single value in some arguments is computed for every cell of a range
    // given there ("SUMPRODUCT(COUNTIF(A1:A5,B1:B5))").
    if ((arrayContext_ || cx_.arrayMode) && spec && !itemwise) LiftOperands(name, args, cx_);
    // A defined name whose formula is a LAMBDA, called by its name.
    if (!HostHasFunction(plain) && !IsSpreadsheetFunction(plain))
      if (std::optional<Value> f = DefinedName(plain, cx_.sheet)) return CallLambda(*f, args, cx_);
    if (spec && MeetsGoneReference(name, args)) return Value::Of(Err(kErrRef));
    return cx_.arrayMode ? CallInArray(name, std::move(args)) : CallFunction(name, args, cx_);
  }

  // A call in an array formula: a function of single values takes the cells of a reference item by
  // item, and IF with an array of conditions chooses item by item ("SUM(IF(A1:A9>0,B1:B9))").
  Value CallInArray(const std::string& name, std::vector<Value> args) const {
    const FunctionSpec* f = FindFunction(name);
    if (!f) return CallFunction(name, args, cx_);
    bool itemwise = f->itemwise;
    if (name == "IF" && !args.empty()) {
      args[0] = ArrayOperand(args[0], cx_);
      itemwise = args[0].IsArray();
    }
    if (!itemwise) return CallFunction(name, args, cx_);
    for (Value& a : args) a = ArrayOperand(a, cx_);
    return MapItems(args, cx_, [&](const std::vector<Value>& items) { return f->handler(items, cx_); });
  }

  std::shared_ptr<const std::vector<Token>> tokens_;
  const std::vector<Token>& t_;
  const Context& cx_;
  bool readOnly_;
  Scope scope_;
  std::size_t i_ = 0;
  int nesting_ = 0;
  bool arrayContext_ = false;  // reading the arguments of a function that takes arrays
  bool whole_ = false;         // reading a whole formula (not the body of a function value)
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
  auto tokens = std::make_shared<std::vector<Token>>();
  std::string error;
  // A formula the host cannot read (text of another dialect) gives #NAME?, which stands for no value
  // of it: the value it has in the file is not the host's to replace.
  if (!Tokenize(formula, *tokens, error) || tokens->empty()) {
    ++CallsBeyondHost();
    return Value::Of(Err(kErrName));
  }
  try {
    return Reader(std::move(tokens), cx).All();
  } catch (const SyntaxError&) {
    ++CallsBeyondHost();
    return Value::Of(Err(kErrName));
  } catch (const TooDeep&) {
    return Value::Of(Err(kErrNum));
  }
}

Value CallLambda(const Value& function, const std::vector<Value>& args, const Context& cx) {
  if (!function.lambda) return function.scalar.IsError() ? function : Value::Of(Err(kErrValue));
  const Lambda& f = *function.lambda;
  if (args.size() != f.params.size()) return Value::Of(Err(kErrValue));
  if (LambdaCallsLeft() <= 0) return Value::Of(Err(kErrNum));
  --LambdaCallsLeft();
  Scope scope = f.seen;
  for (std::size_t i = 0; i < args.size(); ++i) scope.push_back({f.params[i], args[i]});
  try {
    return Reader(f.tokens, cx, false, std::move(scope)).Body(f.begin, f.end);
  } catch (const SyntaxError&) {
    ++CallsBeyondHost();
    return Value::Of(Err(kErrName));
  } catch (const TooDeep&) {
    return Value::Of(Err(kErrNum));
  }
}

int LambdaParameters(const Value& function) {
  return function.lambda ? static_cast<int>(function.lambda->params.size()) : -1;
}

bool Readable(std::string_view formula) {
  auto tokens = std::make_shared<std::vector<Token>>();
  std::string error;
  if (!Tokenize(formula, *tokens, error) || tokens->empty()) return false;
  const NoCells none;
  long arrayItemsLeft = 0;
  const Context cx{none, 0, 1, 1, 0, &arrayItemsLeft};
  try {
    Reader(std::move(tokens), cx, true).All();
    return true;
  } catch (const SyntaxError&) {
    return false;
  } catch (const TooDeep&) {
    return false;
  }
}

namespace {
// What an array formula gives its area: the items of an array or of a reference's cells, or one
// value.
ArrayValues ArrayResult(const Value& v, const Context& cx) {
  ArrayValues out;
  const Value whole = v.isRef && !v.ref.area.IsSingleCell() ? ArrayOperand(v, cx) : v;
  if (whole.IsArray()) {
    out.rows = whole.array->rows;
    out.cols = whole.array->cols;
    out.items = whole.array->items;
    out.tail = whole.array->tail;
  } else {
    out.items.push_back(Scalar(whole, cx));
  }
  // An empty cell shows 0; whole numbers come back as Double, as single results do.
  for (std::vector<vb::Variant>* list : {&out.items, &out.tail})
    for (vb::Variant& item : *list) {
      if (item.IsEmpty()) item = 0.0;
      else if (item.IsLong()) item = static_cast<double>(item.AsLong());
    }
  return out;
}
}  // namespace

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
  // Each formula has its own allowance of calls; one evaluated on the way (a cell it reads) as well.
  struct Calls {
    long saved = formula::LambdaCallsLeft();
    Calls() { formula::LambdaCallsLeft() = formula::kMaxLambdaCalls; }
    ~Calls() { formula::LambdaCallsLeft() = saved; }
  } calls;
  vb::Variant v = formula::Scalar(formula::EvaluateText(text, cx), cx);
  // A formula shows 0 for an empty cell it points at; whole numbers come back as Double.
  if (v.IsEmpty()) return 0.0;
  if (v.IsLong()) return static_cast<double>(v.AsLong());
  return v;
}

ArrayValues EvaluateArrayFormula(std::string_view text, const FormulaCells& cells, int sheet, long row, long col) {
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  long arrayItemsLeft = formula::kMaxArrayItems;
  formula::Context cx{cells, sheet, row, col, 0, &arrayItemsLeft, true};
  return formula::ArrayResult(formula::EvaluateText(text, cx), cx);
}

}  // namespace xl

// Evaluation of a formula: a recursive-descent reading of its tokens that computes as it reads,
// with the host's operator precedence (":" in references, unary minus, %, ^, * /, + -, &, comparisons).
// The reading and the functions are our own: the formula library Debian ships (libixion 0.17) has
// no COUNT, ROUND, INDEX or MATCH, gives other errors than the host's, and misreads error
// literals, exponents and percentages.
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/formula/formula_value.h"
#include "platform/xl/formula/functions/arguments.h"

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

// The rows and columns of a table that a structured reference takes; 0, or the error it gives: a
// part the table lacks or a column it has not is #REF!, "#This Row" outside the data rows #VALUE!.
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
      left = MapItems({Operand(left), Operand(right)}, cx_, [&](const std::vector<Value>& v) {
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
      left = MapItems({Operand(left), Operand(right)}, cx_, [&](const std::vector<Value>& v) {
        vb::Variant a = Scalar(v[0], cx_), b = Scalar(v[1], cx_);
        return Value::Of(a.IsError() ? a : b.IsError() ? b : vb::Variant(ToText(a) + ToText(b)));
      });
    }
    return left;
  }

  // An operand of an operator. Inside the arguments of a function that takes arrays (SUMPRODUCT,
  // LOOKUP, INDEX, MMULT, …) a range of several cells takes part cell by cell, as an array:
  // "SUMPRODUCT(--(A1:A5>2))" compares each cell. Elsewhere a range meets an operator by implicit
  // intersection.
  Value Operand(const Value& v) const {
    if (readOnly_ || !arrayContext_ || !v.isRef || v.ref.area.IsSingleCell()) return v;
    Grid grid;
    int err = 0;
    if (!ReadGrid(v, cx_, grid, err)) return Value::Of(Err(err));
    return GridResult(std::move(grid));
  }

  // Functions whose arguments are read as arrays, operators over ranges included.
  static bool TakesArrays(std::string_view name) {
    for (std::string_view f : {"SUMPRODUCT", "LOOKUP", "INDEX", "MMULT", "SUMX2MY2", "SUMX2PY2", "SUMXMY2"})
      if (name == f) return true;
    return false;
  }

  // An arithmetic operator on two operands, item by item over arrays.
  Value Arithmetic(char op, const Value& a, const Value& b) const {
    return MapItems({Operand(a), Operand(b)}, cx_, [&](const std::vector<Value>& v) {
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
      case TokenKind::Reference: return Reference(t);
      case TokenKind::TableRef: return TableReference(t);
      case TokenKind::Name: return Name(t);
      case TokenKind::Function: return Function(t.text);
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
        return areas.size() == 1 ? areas.front() : Union(areas);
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
  // list of values; an area a spill reference names is not the host's to tell.
  Value Reference(const Token& t) {
    if (t.spill) {
      ++CallsBeyondHost();
      return Value::Of(Err(kErrRef));
    }
    const int sheet = SheetOf(t);
    if (sheet < 0) return Value::Of(Err(kErrRef));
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
    // The relative references of a name stand relative to A1: seen from the cell that uses it.
    const std::string seen = NameSeenFrom(body, cx_.row, cx_.col);
    Context inner{cx_.cells, sheet, cx_.row, cx_.col, cx_.depth + 1, cx_.arrayItemsLeft};
    return EvaluateText(seen, inner);
  }

  // A function by its name, the prefixes the file format gives later functions aside
  // ("_xlfn.IFNA", "_xlfn._xlws.SORT") where the host has the function.
  Value Function(const std::string& written) {
    const std::string plain = WithoutPrefix(written);
    const std::string& name = HostHasFunction(plain) || plain == "SINGLE" ? plain : written;
    if (!At(TokenKind::Open)) throw SyntaxError();
    ++i_;
    // The arguments of a function that takes arrays are read as arrays, and so are those of a
    // function of single values among them; any other function's arguments are not.
    const FunctionSpec* spec = FindFunction(name);
    const bool outerArrays = arrayContext_;
    const bool itemwise = spec && spec->itemwise;
    struct ArrayArguments {
      bool& reading;
      bool outer;
      ArrayArguments(bool& r, bool on) : reading(r), outer(r) { reading = on; }
      ~ArrayArguments() { reading = outer; }
    };
    std::optional<ArrayArguments> arrayArguments(std::in_place, arrayContext_,
                                                 TakesArrays(name) || (outerArrays && itemwise));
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
    arrayArguments.reset();
    if (readOnly_) return Value::Of(vb::Variant());
    // A function of single values among the arguments of one that takes arrays works on every cell
    // of a range it is given ("SUMPRODUCT(LEN(A1:A5))").
    if (arrayContext_ && itemwise)
      for (Value& a : args) a = Operand(a);
    // What "@" writes in the file: the single value of its argument.
    if (name == "SINGLE") return args.size() == 1 ? Value::Of(Scalar(args[0], cx_)) : Value::Of(Err(kErrValue));
    if (spec && MeetsGoneReference(name, args)) return Value::Of(Err(kErrRef));
    return CallFunction(name, args, cx_);
  }

  const std::vector<Token>& t_;
  const Context& cx_;
  bool readOnly_;
  std::size_t i_ = 0;
  int nesting_ = 0;
  bool arrayContext_ = false;  // reading the arguments of a function that takes arrays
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

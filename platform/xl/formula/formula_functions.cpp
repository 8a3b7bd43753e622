// The worksheet functions formulas can call.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/vb/utf8.h"
#include "platform/xl/formula/formula_value.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/wildcards.h"

namespace xl::formula {
namespace {

using Args = std::vector<Value>;
using Handler = Value (*)(const Args&, const Context&);

Value Error(int code) { return Value::Of(Err(code)); }

vb::Variant ArgValue(const Args& a, std::size_t i, const Context& cx) {
  return i < a.size() ? Scalar(a[i], cx) : vb::Variant();
}

// A numeric argument; a missing optional one takes fallback.
bool NumberArg(const Args& a, std::size_t i, const Context& cx, double fallback, double& out, int& err) {
  if (i >= a.size() || a[i].missing) { out = fallback; return true; }
  return ToNumber(Scalar(a[i], cx), out, err);
}

// Visits the values of a reference (its cells that are not empty) or of an array (every item).
void ForEachItem(const Value& a, const Context& cx, const std::function<void(const vb::Variant&)>& visit) {
  if (a.IsArray()) {
    for (const vb::Variant& v : a.array->items) visit(v);
  } else if (a.isRef) {
    cx.cells.ForEachValue(a.ref.sheet, a.ref.area, [&](long, long, const vb::Variant& v) { visit(v); });
  }
}

// Visits the numbers of the arguments as SUM, AVERAGE, MAX and MIN see them: numbers of cells
// (text and logical values in cells are left out) and every argument given directly. Returns the
// first error met, or 0.
int ForEachNumber(const Args& args, const Context& cx, const std::function<void(double)>& fn) {
  for (const Value& a : args) {
    if (a.missing) continue;
    int err = 0;
    if (a.isRef || a.IsArray()) {
      ForEachItem(a, cx, [&](const vb::Variant& v) {
        if (err) return;
        if (v.IsError()) err = v.AsErrorCode();
        else if (v.IsNumber() || v.IsDate()) fn(v.NumberOrZero());
      });
    } else {
      double x = 0;
      if (ToNumber(a.scalar, x, err)) fn(x);
    }
    if (err) return err;
  }
  return 0;
}

Value Sum(const Args& a, const Context& cx) {
  double s = 0;
  for (const Value& arg : a) {
    double part = 0;
    int err = 0;
    // A reference's sum may be known already (running totals over areas that extend each other).
    if (arg.isRef && cx.cells.AreaSum(arg.ref.sheet, arg.ref.area, part, err)) s += part;
    else err = ForEachNumber({arg}, cx, [&](double x) { s += x; });
    if (err) return Error(err);
  }
  return Value::Of(s);
}

Value Average(const Args& a, const Context& cx) {
  double s = 0;
  long n = 0;
  int err = ForEachNumber(a, cx, [&](double x) { s += x; ++n; });
  if (err) return Error(err);
  return n ? Value::Of(s / n) : Error(kErrDiv0);
}

Value Extreme(const Args& a, const Context& cx, bool max) {
  double best = 0;
  bool any = false;
  int err = ForEachNumber(a, cx, [&](double x) {
    if (!any || (max ? x > best : x < best)) best = x;
    any = true;
  });
  return err ? Error(err) : Value::Of(best);
}
Value Max(const Args& a, const Context& cx) { return Extreme(a, cx, true); }
Value Min(const Args& a, const Context& cx) { return Extreme(a, cx, false); }

Value Count(const Args& args, const Context& cx) {
  double n = 0;
  for (const Value& a : args) {
    if (a.missing) continue;
    if (a.isRef || a.IsArray()) {
      ForEachItem(a, cx, [&](const vb::Variant& v) {
        if (v.IsNumber() || v.IsDate()) ++n;
      });
    } else {
      double x = 0;
      int err = 0;
      if (ToNumber(a.scalar, x, err) && !a.scalar.IsEmpty()) ++n;
    }
  }
  return Value::Of(n);
}

Value CountA(const Args& args, const Context& cx) {
  double n = 0;
  for (const Value& a : args) {
    if (a.missing) continue;
    if (a.isRef) cx.cells.ForEachValue(a.ref.sheet, a.ref.area, [&](long, long, const vb::Variant&) { ++n; });
    else if (a.IsArray()) ForEachItem(a, cx, [&](const vb::Variant& v) { n += v.IsEmpty() ? 0 : 1; });
    else ++n;
  }
  return Value::Of(n);
}

Value If(const Args& a, const Context& cx) {
  if (a.empty() || a.size() > 3) return Error(kErrValue);
  bool cond = false;
  int err = 0;
  if (!ToBool(ArgValue(a, 0, cx), cond, err)) return Error(err);
  std::size_t pick = cond ? 1 : 2;
  if (pick >= a.size()) return Value::Of(cond);
  if (a[pick].missing) return Value::Of(0.0);
  return a[pick];
}

// Rounds half away from zero after dropping the binary noise past 15 digits (2.675 is 2.68).
double RoundTo(double x, double digits) {
  double p = std::pow(10.0, std::trunc(digits));
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", x * p);
  return std::round(std::strtod(buf, nullptr)) / p;
}

Value Round(const Args& a, const Context& cx) {
  double x = 0, d = 0;
  int err = 0;
  if (a.size() != 2) return Error(kErrValue);
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, 0, d, err)) return Error(err);
  return Value::Of(RoundTo(x, d));
}

// Searches the cells of a one-row or one-column area for v. exact: the first equal value;
// otherwise, in an area sorted ascending (order > 0) or descending (order < 0), the last value not
// past v. Gives the 1-based position, or 0.
long Lookup(const RangeRef& r, const vb::Variant& v, int order, const Context& cx) {
  long found = 0;
  bool done = false;
  cx.cells.ForEachValue(r.sheet, r.area, [&](long row, long col, const vb::Variant& cell) {
    if (done) return;
    long pos = r.area.row1 == r.area.row2 ? col - r.area.col1 + 1 : row - r.area.row1 + 1;
    bool sameKind = cell.IsString() == v.IsString() && cell.IsBool() == v.IsBool();
    if (!sameKind) return;
    int c = CompareValues(cell, v);
    if (order == 0) {
      if (c == 0) { found = pos; done = true; }
    } else if (order > 0 ? c <= 0 : c >= 0) {
      found = pos;
    } else {
      done = true;
    }
  });
  return found;
}

Value VLookup(const Args& a, const Context& cx) {
  if (a.size() < 3 || a.size() > 4) return Error(kErrValue);
  vb::Variant key = ArgValue(a, 0, cx);
  if (key.IsError()) return Value::Of(key);
  if (!a[1].isRef) return Error(kErrValue);
  double col = 0;
  int err = 0;
  if (!NumberArg(a, 2, cx, 0, col, err)) return Error(err);
  bool approximate = true;
  if (a.size() == 4 && !a[3].missing && !ToBool(ArgValue(a, 3, cx), approximate, err)) return Error(err);
  const RangeRef& table = a[1].ref;
  long c = static_cast<long>(col);
  if (c < 1) return Error(kErrValue);
  if (c > table.area.Columns()) return Error(kErrRef);
  RangeRef first{table.sheet, Area{table.area.row1, table.area.col1, table.area.row2, table.area.col1}};
  long pos = Lookup(first, key, approximate ? 1 : 0, cx);
  if (pos == 0) return Error(kErrNA);
  return Value::Of(cx.cells.Value(table.sheet, table.area.row1 + pos - 1, table.area.col1 + c - 1));
}

Value Match(const Args& a, const Context& cx) {
  if (a.size() < 2 || a.size() > 3) return Error(kErrValue);
  vb::Variant key = ArgValue(a, 0, cx);
  if (key.IsError()) return Value::Of(key);
  if (!a[1].isRef) return Error(kErrNA);
  const Area& area = a[1].ref.area;
  if (area.row1 != area.row2 && area.col1 != area.col2) return Error(kErrNA);
  double type = 1;
  int err = 0;
  if (!NumberArg(a, 2, cx, 1, type, err)) return Error(err);
  long pos = Lookup(a[1].ref, key, type > 0 ? 1 : type < 0 ? -1 : 0, cx);
  return pos ? Value::Of(static_cast<double>(pos)) : Error(kErrNA);
}

Value Index(const Args& a, const Context& cx) {
  if (a.size() < 2 || a.size() > 3 || !a[0].isRef) return Error(kErrValue);
  const RangeRef& r = a[0].ref;
  double row = 0, col = 0;
  int err = 0;
  if (!NumberArg(a, 1, cx, 0, row, err) || !NumberArg(a, 2, cx, 0, col, err)) return Error(err);
  // INDEX(A1:E1, 3) picks a column of a single row.
  if (a.size() == 2 && r.area.row1 == r.area.row2 && r.area.col1 != r.area.col2) std::swap(row, col);
  if (row < 0 || col < 0) return Error(kErrValue);
  long i = static_cast<long>(row), j = static_cast<long>(col);
  if (i > r.area.Rows() || j > r.area.Columns()) return Error(kErrRef);
  Area out = r.area;
  if (i > 0) out.row1 = out.row2 = r.area.row1 + i - 1;
  if (j > 0) out.col1 = out.col2 = r.area.col1 + j - 1;
  return Value::Ref(r.sheet, out);
}

// AND and OR: logical values and numbers of cells and the arguments; #VALUE! when there is none.
Value Logical(const Args& args, const Context& cx, bool isAnd) {
  bool result = isAnd, any = false;
  int err = 0;
  auto take = [&](bool b) { result = isAnd ? (result && b) : (result || b); any = true; };
  for (const Value& a : args) {
    if (a.missing) continue;
    if (a.isRef || a.IsArray()) {
      ForEachItem(a, cx, [&](const vb::Variant& v) {
        if (err) return;
        if (v.IsError()) err = v.AsErrorCode();
        else if (v.IsBool()) take(v.AsBool());
        else if (v.IsNumber() || v.IsDate()) take(v.NumberOrZero() != 0);
      });
    } else {
      bool b = false;
      if (ToBool(a.scalar, b, err)) take(b);
    }
    if (err) return Error(err);
  }
  return any ? Value::Of(result) : Error(kErrValue);
}
Value And(const Args& a, const Context& cx) { return Logical(a, cx, true); }
Value Or(const Args& a, const Context& cx) { return Logical(a, cx, false); }

Value Not(const Args& a, const Context& cx) {
  bool b = false;
  int err = 0;
  if (a.size() != 1) return Error(kErrValue);
  if (!ToBool(ArgValue(a, 0, cx), b, err)) return Error(err);
  return Value::Of(!b);
}

Value IsNumber(const Args& a, const Context& cx) {
  vb::Variant v = ArgValue(a, 0, cx);
  return Value::Of(v.IsNumber() || v.IsDate());
}
Value IsBlank(const Args& a, const Context& cx) { return Value::Of(ArgValue(a, 0, cx).IsEmpty()); }
Value IsError(const Args& a, const Context& cx) { return Value::Of(ArgValue(a, 0, cx).IsError()); }

// The text of argument i, or its error.
bool TextArg(const Args& a, std::size_t i, const Context& cx, std::string& out, int& err) {
  vb::Variant v = ArgValue(a, i, cx);
  if (v.IsError()) { err = v.AsErrorCode(); return false; }
  out = ToText(v);
  return true;
}

Value Len(const Args& a, const Context& cx) {
  std::string s;
  int err = 0;
  if (a.size() != 1) return Error(kErrValue);
  if (!TextArg(a, 0, cx, s, err)) return Error(err);
  return Value::Of(static_cast<double>(vb::Len(s)));
}

Value Mid(const Args& a, const Context& cx) {
  std::string s;
  double start = 0, n = 0;
  int err = 0;
  if (a.size() != 3) return Error(kErrValue);
  if (!TextArg(a, 0, cx, s, err) || !NumberArg(a, 1, cx, 0, start, err) || !NumberArg(a, 2, cx, 0, n, err))
    return Error(err);
  if (start < 1 || n < 0) return Error(kErrValue);
  return Value::Of(vb::Mid(s, static_cast<long>(start), static_cast<long>(n)));
}

Value Concatenate(const Args& a, const Context& cx) {
  std::string out, s;
  int err = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!TextArg(a, i, cx, s, err)) return Error(err);
    out += s;
  }
  return Value::Of(out);
}

// Case-folded code points of a text, for wildcard matching.
std::u32string Folded(std::string_view s) { return WildText(s); }

// FIND (case counts, every character stands for itself) and SEARCH (case does not, wildcards
// count): the position of a text inside another.
Value Locate(const Args& a, const Context& cx, bool search) {
  std::string find, within;
  double start = 1;
  int err = 0;
  if (a.size() < 2 || a.size() > 3) return Error(kErrValue);
  if (!TextArg(a, 0, cx, find, err) || !TextArg(a, 1, cx, within, err) || !NumberArg(a, 2, cx, 1, start, err))
    return Error(err);
  if (start < 1 || start > vb::Len(within) + 1) return Error(kErrValue);
  if (!search) {
    long pos = vb::InStr(static_cast<long>(start), within, find, vb::CompareMethod::Binary);
    return pos ? Value::Of(static_cast<double>(pos)) : Error(kErrValue);
  }
  std::size_t at = WildFind(Folded(within), ReadWildcards(Folded(find)), static_cast<std::size_t>(start) - 1);
  return at != std::u32string::npos ? Value::Of(static_cast<double>(at + 1)) : Error(kErrValue);
}
Value Find(const Args& a, const Context& cx) { return Locate(a, cx, false); }
Value Search(const Args& a, const Context& cx) { return Locate(a, cx, true); }

Value Mod(const Args& a, const Context& cx) {
  double x = 0, y = 0;
  int err = 0;
  if (a.size() != 2) return Error(kErrValue);
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, 0, y, err)) return Error(err);
  if (y == 0) return Error(kErrDiv0);
  return Value::Of(x - y * std::floor(x / y));
}

// ROW and COLUMN: the number of the formula's own row or column, of a reference's only row or
// column, or, for a reference of several, the array of their numbers (a column of rows, a row of
// columns).
Value LineNumbers(const Args& a, const Context& cx, bool rows) {
  if (a.empty()) return Value::Of(static_cast<double>(rows ? cx.row : cx.col));
  if (a.size() != 1 || !a[0].isRef) return Error(kErrValue);
  const Area& area = a[0].ref.area;
  const long first = rows ? area.row1 : area.col1, count = rows ? area.Rows() : area.Columns();
  if (count == 1) return Value::Of(static_cast<double>(first));
  std::shared_ptr<Array> numbers = rows ? NewArray(count, 1, cx) : NewArray(1, count, cx);
  if (!numbers) return Error(kErrNum);
  for (long i = 0; i < count; ++i) numbers->items[static_cast<std::size_t>(i)] = static_cast<double>(first + i);
  return Value::Of(std::shared_ptr<const Array>(std::move(numbers)));
}
Value Row(const Args& a, const Context& cx) { return LineNumbers(a, cx, true); }
Value Column(const Args& a, const Context& cx) { return LineNumbers(a, cx, false); }

// INDIRECT: the reference an A1 text names ("B3", "1:5", "数据!A1:B2"); #REF! for a text that names
// none, several areas or a sheet the workbook lacks. R1C1 texts (a second argument FALSE) are not
// read.
Value Indirect(const Args& a, const Context& cx) {
  std::string text;
  int err = 0;
  if (a.empty() || a.size() > 2) return Error(kErrValue);
  if (!TextArg(a, 0, cx, text, err)) return Error(err);
  bool a1 = true;
  if (a.size() == 2 && !a[1].missing && !ToBool(ArgValue(a, 1, cx), a1, err)) return Error(err);
  Reference ref;
  if (!a1 || !ParseReference(text, ref) || ref.areas.size() != 1) return Error(kErrRef);
  const int sheet = ref.sheet.empty() ? cx.sheet : cx.cells.SheetIndex(ref.sheet);
  if (sheet < 0) return Error(kErrRef);
  return Value::Ref(sheet, ref.areas.front());
}

// SUMPRODUCT: the sum of the products of the arguments' items at the same place. Every argument is
// an array, a reference or a single value (an array of one item), all of the same rows and columns
// (#VALUE! otherwise); an item that is no number counts as 0, and an error item anywhere is the
// result. References are read by their cells that hold something, so whole columns cost no more
// than what they hold.
Value SumProduct(const Args& args, const Context& cx) {
  if (args.empty()) return Error(kErrValue);
  long rows = 0, cols = 0;
  for (const Value& a : args) {
    if (a.missing) return Error(kErrValue);
    const long r = a.IsArray() ? a.array->rows : a.isRef ? a.ref.area.Rows() : 1;
    const long c = a.IsArray() ? a.array->cols : a.isRef ? a.ref.area.Columns() : 1;
    if (rows != 0 && (r != rows || c != cols)) return Error(kErrValue);
    rows = r;
    cols = c;
  }
  std::vector<Value> items(args);
  for (Value& a : items)
    if (!a.isRef && !a.IsArray()) {
      auto one = std::make_shared<Array>();
      one->rows = one->cols = 1;
      one->items.push_back(a.scalar);
      a = Value::Of(std::shared_ptr<const Array>(std::move(one)));
    }
  int err = 0;
  for (const Value& a : items)
    ForEachItem(a, cx, [&](const vb::Variant& v) {
      if (!err && v.IsError()) err = v.AsErrorCode();
    });
  if (err) return Error(err);
  auto number = [](const vb::Variant& v) { return v.IsNumber() || v.IsDate() ? v.NumberOrZero() : 0.0; };
  // The item at offset (r, c) of argument a.
  auto at = [&](const Value& a, long r, long c) {
    return a.IsArray() ? number(a.array->At(r, c))
                       : number(cx.cells.Value(a.ref.sheet, a.ref.area.row1 + r, a.ref.area.col1 + c));
  };
  double sum = 0;
  auto add = [&](long r, long c) {
    double product = 1;
    for (const Value& a : items) product *= at(a, r, c);
    sum += product;
  };
  // An array sets the places to visit; with references only, the cells the first one holds.
  auto array = std::find_if(items.begin(), items.end(), [](const Value& a) { return a.IsArray(); });
  if (array != items.end()) {
    for (long r = 0; r < rows; ++r)
      for (long c = 0; c < cols; ++c) add(r, c);
  } else {
    const RangeRef& first = items.front().ref;
    cx.cells.ForEachValue(first.sheet, first.area,
                          [&](long r, long c, const vb::Variant&) { add(r - first.area.row1, c - first.area.col1); });
  }
  return std::isfinite(sum) ? Value::Of(sum) : Error(kErrNum);
}


// COUNTIF: cells equal to a value, or meeting a criterion text such as ">5", "<>done", "张*".
Value CountIf(const Args& a, const Context& cx) {
  if (a.size() != 2 || !a[0].isRef) return Error(kErrValue);
  vb::Variant crit = ArgValue(a, 1, cx);
  if (crit.IsError()) return Value::Of(crit);
  std::string op = "=";
  vb::Variant target = crit;
  if (crit.IsString()) {
    std::string_view s = crit.AsString();
    for (const char* o : {"<>", "<=", ">=", "=", "<", ">"}) {
      if (s.substr(0, std::char_traits<char>::length(o)) == o) {
        op = o;
        s.remove_prefix(op.size());
        break;
      }
    }
    double x = 0;
    target = vb::TryParseNumber(s, x) ? vb::Variant(x) : vb::Variant(std::string(s));
  }
  const WildPattern pattern = target.IsString() ? ReadWildcards(Folded(target.AsString())) : WildPattern();
  double n = 0;
  cx.cells.ForEachValue(a[0].ref.sheet, a[0].ref.area, [&](long, long, const vb::Variant& v) {
    bool sameKind = v.IsString() == target.IsString() && v.IsBool() == target.IsBool();
    bool equal = sameKind && (target.IsString() ? WildMatch(Folded(v.AsString()), pattern)
                                                : CompareValues(v, target) == 0);
    int c = sameKind ? CompareValues(v, target) : 0;
    bool hit = op == "=" ? equal : op == "<>" ? !equal
             : !sameKind ? false : op == "<" ? c < 0 : op == ">" ? c > 0 : op == "<=" ? c <= 0 : c >= 0;
    if (hit) ++n;
  });
  return Value::Of(n);
}

// A worksheet function; one that works on single values (itemwise) is applied item by item to
// arrays it is handed.
struct Function {
  Handler handler;
  bool itemwise = false;
};

const std::map<std::string, Function>& Functions() {
  static const std::map<std::string, Function> table = {
      {"SUM", {Sum}},           {"AVERAGE", {Average}},         {"COUNT", {Count}},
      {"COUNTA", {CountA}},     {"MAX", {Max}},                 {"MIN", {Min}},
      {"IF", {If}},             {"ROUND", {Round, true}},       {"VLOOKUP", {VLookup}},
      {"MATCH", {Match}},       {"INDEX", {Index}},             {"AND", {And}},
      {"OR", {Or}},             {"NOT", {Not, true}},           {"ISNUMBER", {IsNumber, true}},
      {"ISBLANK", {IsBlank, true}}, {"ISERROR", {IsError, true}}, {"LEN", {Len, true}},
      {"MID", {Mid, true}},     {"CONCATENATE", {Concatenate, true}}, {"FIND", {Find, true}},
      {"SEARCH", {Search, true}}, {"MOD", {Mod, true}},        {"ROW", {Row}},
      {"COLUMN", {Column}},     {"COUNTIF", {CountIf}},         {"INDIRECT", {Indirect}},
      {"SUMPRODUCT", {SumProduct}}};
  return table;
}

}  // namespace

long& CallsBeyondHost() {
  thread_local long calls = 0;
  return calls;
}

bool HostHasFunction(const std::string& name) { return Functions().count(name) != 0; }

Value CallFunction(const std::string& name, const std::vector<Value>& args, const Context& cx) {
  auto it = Functions().find(name);
  if (it == Functions().end()) {
    if (IsSpreadsheetFunction(name)) ++CallsBeyondHost();
    return Error(kErrName);
  }
  const Handler handler = it->second.handler;
  if (!it->second.itemwise) return handler(args, cx);
  return MapItems(args, cx, [&](const std::vector<Value>& items) { return handler(items, cx); });
}

}  // namespace xl::formula

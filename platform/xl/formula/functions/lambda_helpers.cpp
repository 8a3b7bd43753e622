// The helpers that call a function value (MAP, REDUCE, SCAN, BYROW, BYCOL, MAKEARRAY, ISOMITTED).
// LET and LAMBDA themselves are read by the evaluator, which binds their names; their entries here
// make the names known.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/xl/formula/functions/arguments.h"

namespace xl::formula {
namespace {

// The function value of argument i with `params` parameters. An error passed in is its own; a function
// of another number of parameters is #VALUE!, and so is what is no function, unless the function
// gives notFunction for it (BYROW and BYCOL give #CALC!).
bool LambdaArg(const Args& a, std::size_t i, int params, int& err, int notFunction = kErrValue) {
  if (i < a.size() && !a[i].lambda && a[i].scalar.IsError()) {
    err = a[i].scalar.AsErrorCode();
    return false;
  }
  const int count = i < a.size() ? LambdaParameters(a[i]) : -1;
  if (count != params) {
    err = count < 0 ? notFunction : kErrValue;
    return false;
  }
  return true;
}

// The single value a function value gave for one item; false for an array of several items or an
// area of several cells, which the helpers cannot hold in one item (#CALC!).
bool SingleResult(const Value& r, const Context& cx, vb::Variant& out) {
  if (r.IsArray() && static_cast<long long>(r.array->rows) * r.array->cols > 1) return false;
  if (r.isRef && !r.ref.area.IsSingleCell()) return false;
  out = Scalar(r, cx);
  return true;
}

// One row (or column) of an argument, as the function value is handed it: a reference stays a
// reference (its empty cells stay empty), an array gives an array.
Value LineOf(const Value& v, const Grid& g, long index, bool row) {
  if (v.isRef) {
    Area a = v.ref.area;
    if (row) a.row1 = a.row2 = a.row1 + index;
    else a.col1 = a.col2 = a.col1 + index;
    return Value::Ref(v.ref.sheet, a);
  }
  auto line = std::make_shared<Array>();
  line->rows = row ? 1 : g.rows;
  line->cols = row ? g.cols : 1;
  for (long k = 0; k < (row ? g.cols : g.rows); ++k) line->items.push_back(row ? g.At(index, k) : g.At(k, index));
  return Value::Of(std::shared_ptr<const Array>(std::move(line)));
}

// MAP(array1, [array2, …], lambda): the function called with the items at each place of the arrays;
// an array of one row or column repeats, a place an array lacks gives #N/A.
Value Map(const Args& a, const Context& cx) {
  const std::size_t n = a.size() - 1;
  int err = 0;
  if (!LambdaArg(a, n, static_cast<int>(n), err)) return Error(err);
  std::vector<Grid> grids(n);
  long rows = 0, cols = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!ReadGrid(a[i], cx, grids[i], err)) return Error(err);
    rows = std::max(rows, grids[i].rows);
    cols = std::max(cols, grids[i].cols);
  }
  Grid out;
  if (!NewGrid(rows, cols, vb::Variant(), cx, out)) return Error(kErrNum);
  std::vector<Value> items(n);
  for (long r = 0; r < rows; ++r)
    for (long c = 0; c < cols; ++c) {
      bool lacking = false;
      for (std::size_t i = 0; i < n; ++i) {
        const Grid& g = grids[i];
        const long gr = g.rows == 1 ? 0 : r, gc = g.cols == 1 ? 0 : c;
        if (gr >= g.rows || gc >= g.cols) lacking = true;
        else items[i] = Value::Of(g.At(gr, gc));
      }
      if (lacking) {
        out.At(r, c) = Err(kErrNA);
      } else if (!SingleResult(CallLambda(a[n], items, cx), cx, out.At(r, c))) {
        return Error(kErrCalc);
      }
    }
  return Shaped(std::move(out));
}

// REDUCE([initial_value], array, lambda(accumulator, value)) and SCAN, which gives every step's
// accumulator in the array's shape. An initial value left out is an omitted parameter.
Value Accumulate(const Args& a, const Context& cx, bool everyStep) {
  int err = 0;
  if (!LambdaArg(a, 2, 2, err)) return Error(err);
  Grid g;
  if (!ReadGrid(a[1], cx, g, err)) return Error(err);
  Value acc = a[0];
  Grid steps;
  if (everyStep && !NewGrid(g.rows, g.cols, vb::Variant(), cx, steps)) return Error(kErrNum);
  for (std::size_t k = 0; k < g.items.size(); ++k) {
    acc = CallLambda(a[2], {acc, Value::Of(g.items[k])}, cx);
    if (everyStep && !SingleResult(acc, cx, steps.items[k])) return Error(kErrCalc);
  }
  if (everyStep) return Shaped(std::move(steps));
  return acc;
}
Value Reduce(const Args& a, const Context& cx) { return Accumulate(a, cx, false); }
Value Scan(const Args& a, const Context& cx) { return Accumulate(a, cx, true); }

// BYROW(array, lambda(row)) and BYCOL: the function's single value for each row (column).
Value ByLine(const Args& a, const Context& cx, bool rows) {
  int err = 0;
  if (!LambdaArg(a, 1, 1, err, kErrCalc)) return Error(err);
  Grid g;
  if (!ReadGrid(a[0], cx, g, err)) return Error(err);
  const long lines = rows ? g.rows : g.cols;
  Grid out;
  if (!NewGrid(rows ? lines : 1, rows ? 1 : lines, vb::Variant(), cx, out)) return Error(kErrNum);
  for (long k = 0; k < lines; ++k)
    if (!SingleResult(CallLambda(a[1], {LineOf(a[0], g, k, rows)}, cx), cx, out.items[static_cast<std::size_t>(k)]))
      return Error(kErrCalc);
  return Shaped(std::move(out));
}
Value ByRow(const Args& a, const Context& cx) { return ByLine(a, cx, true); }
Value ByCol(const Args& a, const Context& cx) { return ByLine(a, cx, false); }

// MAKEARRAY(rows, columns, lambda(row, column)): rows and columns from 1; fewer than one is #VALUE!.
Value MakeArray(const Args& a, const Context& cx) {
  long long rows = 0, cols = 0;
  int err = 0;
  if (!WholeArg(a, 0, cx, 0, rows, err) || !WholeArg(a, 1, cx, 0, cols, err)) return Error(err);
  if (!LambdaArg(a, 2, 2, err)) return Error(err);
  if (rows < 1 || cols < 1) return Error(kErrValue);
  Grid out;
  if (!NewGrid(rows, cols, vb::Variant(), cx, out)) return Error(kErrNum);
  for (long r = 0; r < out.rows; ++r)
    for (long c = 0; c < out.cols; ++c)
      if (!SingleResult(CallLambda(a[2], {Value::Of(r + 1.0), Value::Of(c + 1.0)}, cx), cx, out.At(r, c)))
        return Error(kErrCalc);
  return GridResult(std::move(out));
}

// ISOMITTED(value): whether a parameter of a function value was left out of its call.
Value IsOmitted(const Args& a, const Context&) { return Value::Of(a[0].missing); }

// LET and LAMBDA are read by the evaluator; their entries make the names known.
Value ReadByEvaluator(const Args&, const Context&) { return Error(kErrValue); }

const FunctionSpec kFunctions[] = {
    {"LET", ReadByEvaluator, 3},
    {"LAMBDA", ReadByEvaluator, 1, 254},
    {"MAP", Map, 2},
    {"REDUCE", Reduce, 3, 3},
    {"SCAN", Scan, 3, 3},
    {"BYROW", ByRow, 2, 2},
    {"BYCOL", ByCol, 2, 2},
    {"MAKEARRAY", MakeArray, 3, 3},
    {"ISOMITTED", IsOmitted, 1, 1},
};

}  // namespace

std::span<const FunctionSpec> LambdaHelperFunctions() { return kFunctions; }

}  // namespace xl::formula

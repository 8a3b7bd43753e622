// Mathematical and trigonometric functions.
#include <algorithm>
#include <cmath>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/model/address.h"

namespace xl::formula {
namespace {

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


Value Mod(const Args& a, const Context& cx) {
  double x = 0, y = 0;
  int err = 0;
  if (a.size() != 2) return Error(kErrValue);
  if (!NumberArg(a, 0, cx, 0, x, err) || !NumberArg(a, 1, cx, 0, y, err)) return Error(err);
  if (y == 0) return Error(kErrDiv0);
  return Value::Of(x - y * std::floor(x / y));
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



const FunctionSpec kFunctions[] = {
    {"SUM", Sum},
    {"ROUND", Round, 2, 2, true},
    {"MOD", Mod, 2, 2, true},
    {"SUMPRODUCT", SumProduct, 1},
};

}  // namespace

std::span<const FunctionSpec> MathFunctions() { return kFunctions; }

}  // namespace xl::formula

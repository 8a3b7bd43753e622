// Statistical functions.
#include <algorithm>
#include <cmath>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/model/address.h"

namespace xl::formula {
namespace {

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


// COUNTIF: cells equal to a value, or meeting a criterion text such as ">5", "<>done", "张*".
Value CountIf(const Args& a, const Context& cx) {
  if (!a[0].isRef && !a[0].IsArray()) return Error(kErrValue);
  const vb::Variant crit = ArgValue(a, 1, cx);
  if (crit.IsError()) return Value::Of(crit);
  const Criterion criterion(crit);
  double n = 0;
  if (a[0].IsArray()) {
    for (const vb::Variant& v : a[0].array->items) n += criterion.Matches(v) ? 1 : 0;
    return Value::Of(n);
  }
  // Empty cells are met only by a criterion that asks for them; they are counted apart, so that a
  // whole column costs no more than what it holds.
  long long held = 0;
  cx.cells.ForEachValue(a[0].ref.sheet, a[0].ref.area, [&](long, long, const vb::Variant& v) {
    ++held;
    if (criterion.Matches(v)) ++n;
  });
  if (criterion.Matches(vb::Variant()))
    n += static_cast<double>(static_cast<long long>(a[0].ref.area.Rows()) * a[0].ref.area.Columns() - held);
  return Value::Of(n);
}

const FunctionSpec kFunctions[] = {
    {"AVERAGE", Average, 1},
    {"COUNT", Count},
    {"COUNTA", CountA, 1},
    {"MAX", Max},
    {"MIN", Min},
    {"COUNTIF", CountIf, 2, 2},
};

}  // namespace

std::span<const FunctionSpec> StatisticalFunctions() { return kFunctions; }

}  // namespace xl::formula

// Logical functions.
#include <algorithm>
#include <cmath>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/model/address.h"

namespace xl::formula {
namespace {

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


const FunctionSpec kFunctions[] = {
    {"IF", If, 1, 3},
    {"AND", And, 1},
    {"OR", Or, 1},
    {"NOT", Not, 1, 1, true},
};

}  // namespace

std::span<const FunctionSpec> LogicalFunctions() { return kFunctions; }

}  // namespace xl::formula

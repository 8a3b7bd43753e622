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


// AND, OR and XOR: over the logical values and numbers of cells and the arguments (texts of cells
// and empty texts given directly left out); #VALUE! when there is none.
Value Logical(const Args& args, const Context& cx, bool (*decide)(long trues, long count)) {
  long trues = 0, count = 0;
  int err = 0;
  auto take = [&](bool b) { trues += b, ++count; };
  for (const Value& a : args) {
    if (a.missing) continue;
    if (a.isRef || a.IsArray()) {
      ForEachItem(a, cx, [&](const vb::Variant& v) {
        if (err) return;
        if (v.IsError()) err = v.AsErrorCode();
        else if (v.IsBool()) take(v.AsBool());
        else if (v.IsNumber() || v.IsDate()) take(v.NumberOrZero() != 0);
      });
    } else if (!(a.scalar.IsString() && a.scalar.AsString().empty())) {
      bool b = false;
      if (ToBool(a.scalar, b, err)) take(b);
    }
    if (err) return Error(err);
  }
  return count ? Value::Of(decide(trues, count)) : Error(kErrValue);
}
Value And(const Args& a, const Context& cx) {
  return Logical(a, cx, [](long trues, long count) { return trues == count; });
}
Value Or(const Args& a, const Context& cx) {
  return Logical(a, cx, [](long trues, long) { return trues > 0; });
}
Value Xor(const Args& a, const Context& cx) {
  return Logical(a, cx, [](long trues, long) { return trues % 2 == 1; });
}

Value Not(const Args& a, const Context& cx) {
  bool b = false;
  int err = 0;
  if (a.size() != 1) return Error(kErrValue);
  if (!ToBool(ArgValue(a, 0, cx), b, err)) return Error(err);
  return Value::Of(!b);
}

Value True(const Args&, const Context&) { return Value::Of(true); }
Value False(const Args&, const Context&) { return Value::Of(false); }

// An argument as a result: one left out is 0.
Value Chosen(const Value& v) { return v.missing ? Value::Of(0.0) : v; }

// IFERROR and IFNA: the first value, or the second where the first is an error (#N/A for IFNA).
Value IfError(const Args& a, const Context& cx) {
  return ArgValue(a, 0, cx).IsError() ? Chosen(a[1]) : Chosen(a[0]);
}
Value IfNa(const Args& a, const Context& cx) {
  const vb::Variant v = ArgValue(a, 0, cx);
  return v.IsError() && v.AsErrorCode() == kErrNA ? Chosen(a[1]) : Chosen(a[0]);
}

// IFS: the value after the first condition that holds; #N/A when none does.
Value Ifs(const Args& a, const Context& cx) {
  if (a.size() % 2 != 0) return Error(kErrNA);
  for (std::size_t i = 0; i < a.size(); i += 2) {
    bool cond = false;
    int err = 0;
    if (!ToBool(ArgValue(a, i, cx), cond, err)) return Error(err);
    if (cond) return Chosen(a[i + 1]);
  }
  return Error(kErrNA);
}

// SWITCH: the result paired with the first value equal to the expression (a number never equals
// a text), else the default when one is given, else #N/A.
Value Switch(const Args& a, const Context& cx) {
  const vb::Variant x = ArgValue(a, 0, cx);
  if (x.IsError()) return Error(x.AsErrorCode());
  std::size_t i = 1;
  for (; i + 1 < a.size(); i += 2) {
    const vb::Variant v = ArgValue(a, i, cx);
    if (v.IsError()) return Error(v.AsErrorCode());
    const bool sameKind = v.IsString() == x.IsString() && v.IsBool() == x.IsBool();
    if ((sameKind || x.IsEmpty() || v.IsEmpty()) && CompareValues(x, v) == 0) return Chosen(a[i + 1]);
  }
  return i < a.size() ? Chosen(a[i]) : Error(kErrNA);
}

const FunctionSpec kFunctions[] = {
    {"IF", If, 1, 3},
    {"AND", And, 1},
    {"OR", Or, 1},
    {"NOT", Not, 1, 1, true},
    {"XOR", Xor, 1},
    {"TRUE", True, 0, 0},
    {"FALSE", False, 0, 0},
    {"IFERROR", IfError, 2, 2, true},
    {"IFNA", IfNa, 2, 2, true},
    {"IFS", Ifs, 2},
    {"SWITCH", Switch, 3},
};

}  // namespace

std::span<const FunctionSpec> LogicalFunctions() { return kFunctions; }

}  // namespace xl::formula

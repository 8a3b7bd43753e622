// Information functions.
#include <algorithm>
#include <cmath>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/model/address.h"

namespace xl::formula {
namespace {

Value IsNumber(const Args& a, const Context& cx) {
  vb::Variant v = ArgValue(a, 0, cx);
  return Value::Of(v.IsNumber() || v.IsDate());
}
Value IsBlank(const Args& a, const Context& cx) { return Value::Of(ArgValue(a, 0, cx).IsEmpty()); }
Value IsError(const Args& a, const Context& cx) { return Value::Of(ArgValue(a, 0, cx).IsError()); }


const FunctionSpec kFunctions[] = {
    {"ISNUMBER", IsNumber, 1, 1, true},
    {"ISBLANK", IsBlank, 1, 1, true},
    {"ISERROR", IsError, 1, 1, true},
};

}  // namespace

std::span<const FunctionSpec> InformationFunctions() { return kFunctions; }

}  // namespace xl::formula

// Text functions.
#include <algorithm>
#include <cmath>

#include "platform/vb/compare.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"
#include "platform/xl/formula/functions/arguments.h"
#include "platform/xl/model/address.h"

namespace xl::formula {
namespace {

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


const FunctionSpec kFunctions[] = {
    {"LEN", Len, 1, 1, true},
    {"MID", Mid, 3, 3, true},
    {"CONCATENATE", Concatenate, 1, 255, true},
    {"FIND", Find, 2, 3, true},
    {"SEARCH", Search, 2, 3, true},
};

}  // namespace

std::span<const FunctionSpec> TextFunctions() { return kFunctions; }

}  // namespace xl::formula

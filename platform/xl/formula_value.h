// What the evaluation of a formula passes around: a value or a reference to cells, and the rules
// by which the host turns one into a number, a text or a logical value.
#pragma once

#include <string>
#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/address.h"
#include "platform/xl/formula.h"

namespace xl::formula {

// A reference to an area of one sheet.
struct RangeRef {
  int sheet = 0;
  Area area;
};

// An operand: a value, a reference, or an argument left out ("IF(A1,,2)").
struct Value {
  vb::Variant scalar;
  bool isRef = false;
  bool missing = false;
  RangeRef ref;

  static Value Of(vb::Variant v) { Value x; x.scalar = std::move(v); return x; }
  static Value Ref(int sheet, const Area& a) { Value x; x.isRef = true; x.ref = {sheet, a}; return x; }
};

// Where the formula stands and what it sees.
struct Context {
  const FormulaCells& cells;
  int sheet;
  long row, col;
  int depth;  // nesting of defined names, against names that refer to themselves
};

inline vb::Variant Err(int code) { return vb::Variant::Error(code); }

// The single value of an operand: a one-cell reference gives its cell; a one-row or one-column
// reference gives the cell in the formula's own column or row (#VALUE! when there is none).
vb::Variant Scalar(const Value& v, const Context& cx);

// A value as a number: Empty is 0, TRUE is 1, a number text its number. False with the error code
// (the value's own error, or #VALUE! for other text) in err.
bool ToNumber(const vb::Variant& v, double& out, int& err);
// A value as text: numbers in general format, TRUE/FALSE for logical values.
std::string ToText(const vb::Variant& v);
// A value as a logical value; false with the error code in err.
bool ToBool(const vb::Variant& v, bool& out, int& err);
// The host's ordering: numbers < texts < logical values; texts compare without regard to case.
int CompareValues(const vb::Variant& a, const vb::Variant& b);

// Calls a worksheet function by its upper-case name; #NAME? for a function it does not know.
Value CallFunction(const std::string& name, const std::vector<Value>& args, const Context& cx);

// Evaluates a formula text (without "=") seen from cx; used for defined names too.
Value EvaluateText(std::string_view formula, const Context& cx);

}  // namespace xl::formula

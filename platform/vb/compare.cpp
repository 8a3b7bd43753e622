/*
 * Orders texts and Variants as -1, 0 or 1. Compare settles the special kinds first, and the order
 * of its tests matters: arrays raise a type mismatch even beside Null, Null sorts lowest, errors
 * sort highest, and only then are texts and numbers looked at. Pairs of texts go to StrComp, pairs
 * of numbers to CompareNumbers.
 */
#include "platform/vb/compare.h"

#include "platform/vb/errors.h"
#include "platform/vb/utf8.h"

namespace vb {
namespace {

int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

bool IsNumericKind(const Variant& v) { return v.IsNumber() || v.IsBool() || v.IsDate(); }

// Two Longs are compared as integers, as a double cannot tell 9007199254740993 from
// 9007199254740992.
int CompareNumbers(const Variant& a, const Variant& b) {
  if (a.IsLong() && b.IsLong()) return a.AsLong() < b.AsLong() ? -1 : (a.AsLong() > b.AsLong() ? 1 : 0);
  return Sign(a.NumberOrZero() - b.NumberOrZero());
}

}  // namespace

int StrComp(std::string_view a, std::string_view b, CompareMethod compare) {
  if (compare == CompareMethod::Binary) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t ca = FoldCase(NextCodePoint(a, i));
    const char32_t cb = FoldCase(NextCodePoint(b, j));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // The shared part matched, so the longer text is the greater: "ab" comes before "ABC" in text
  // mode.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

int Compare(const Variant& a, const Variant& b, CompareMethod compare) {
  if (a.IsArray() || b.IsArray()) throw RuntimeError(kTypeMismatch);
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
  if (a.IsError() || b.IsError()) {
    if (a.IsError() && b.IsError()) return Sign(a.AsErrorCode() - b.AsErrorCode());
    return a.IsError() ? 1 : -1;
  }
  if (a.IsEmpty() && b.IsEmpty()) return 0;
  if (a.IsString() || b.IsString()) {
    if (a.IsString() && b.IsString()) return StrComp(a.AsString(), b.AsString(), compare);
    const Variant& other = a.IsString() ? b : a;
    if (other.IsEmpty()) return StrComp(a.IsString() ? a.AsString() : "", b.IsString() ? b.AsString() : "",
                                        compare);
    return a.IsString() ? 1 : -1;  // a number is less than a text
  }
  // Both are numbers (Empty counts as 0).
  if (IsNumericKind(a) && IsNumericKind(b)) return CompareNumbers(a, b);
  return Sign(a.NumberOrZero() - b.NumberOrZero());
}

bool Equal(const Variant& a, const Variant& b, CompareMethod compare) {
  // Compare gives 0 for two Nulls, so Null must be caught here first.
  if (a.IsNull() || b.IsNull()) return false;
  return Compare(a, b, compare) == 0;
}

}  // namespace vb

// The one rule for a value written into a cell: see paste_values.h.
#include <charconv>
#include <exception>
#include <string>

#include "platform/vb/convert.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/paste_values.h"

namespace xl {
namespace {

// The number whose General text the text is exactly; the text itself otherwise.
vb::Variant GeneralNumberOf(const std::string& text) {
  double number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end || GeneralNumberText(number) != text) return vb::Variant(text);
  return vb::Variant(number);
}

// The value a conversion gives, or the value itself when it cannot read it.
template <class Convert>
vb::Variant ReadOrKeep(const vb::Variant& value, Convert convert) {
  try {
    return vb::Variant(convert(value));
  } catch (const std::exception&) {
    return value;
  }
}

}  // namespace

vb::Variant EnteredValue(const vb::Variant& value, ValueKind kind) {
  if (!value.IsString()) return value;
  const std::string& text = value.AsString();
  switch (kind) {
    case ValueKind::None: return GeneralNumberOf(text);
    case ValueKind::Text: return value;
    case ValueKind::Number:
      return vb::IsNumeric(value) ? ReadOrKeep(value, [](const vb::Variant& v) { return vb::CDbl(v); }) : value;
    case ValueKind::Date:
      return vb::IsDate(value) ? ReadOrKeep(value, [](const vb::Variant& v) { return vb::CDate(v); }) : value;
    case ValueKind::Logical:
      return text.empty() ? value : ReadOrKeep(value, [](const vb::Variant& v) { return vb::CBool(v); });
  }
  return value;
}

void PutEntered(const Range& range, const vb::Variant& values, ValueKind kind) {
  if (!values.IsArray()) return PutValues(range, EnteredValue(values, kind));
  vb::Variant converted{vb::Array(values.AsArray())};  // the caller's array stays as it is
  vb::Array& a = converted.AsArray();
  if (a.Dimensions() == 2) {
    for (long r = a.LBound(1); r <= a.UBound(1); ++r)
      for (long c = a.LBound(2); c <= a.UBound(2); ++c) a(r, c) = EnteredValue(a(r, c), kind);
  } else if (a.Dimensions() == 1) {
    for (long i = a.LBound(1); i <= a.UBound(1); ++i) a(i) = EnteredValue(a(i), kind);
  }
  PutValues(range, converted);
}

}  // namespace xl

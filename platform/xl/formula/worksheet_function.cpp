#include "platform/xl/formula/worksheet_function.h"

#include <algorithm>
#include <functional>

#include "platform/vb/compare.h"
#include "platform/xl/model/calculation.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

namespace {

void ForEachValue(const Range& r, const std::function<void(const vb::Variant&)>& visit) {
  if (r.IsNothing()) return;
  const Worksheet& ws = r.Parent();
  EnsureCalculated(ws);
  for (const Area& a : r.AreaList())
    ws.Store().ForEachIn(a, [&](const CellEntry& e) {
      if (!e.value.IsEmpty()) visit(e.value);
    });
}

bool IsCellNumber(const vb::Variant& v) { return v.IsNumber() || v.IsDate(); }

// The number of the cells that `first(a, b)` keeps over all others (the largest, or the smallest);
// 0 when the cells hold no number.
template <class First>
double Extreme(const Range& r, First first) {
  bool any = false;
  double best = 0;
  ForEachValue(r, [&](const vb::Variant& v) {
    if (!IsCellNumber(v)) return;
    best = any ? first(best, v.NumberOrZero()) : v.NumberOrZero();
    any = true;
  });
  return best;
}

}  // namespace

double WorksheetFunction::Sum(const Range& r) {
  double total = 0;
  ForEachValue(r, [&](const vb::Variant& v) {
    if (IsCellNumber(v)) total += v.NumberOrZero();
  });
  return total;
}

double WorksheetFunction::Max(const Range& r) {
  return Extreme(r, [](double a, double b) { return std::max(a, b); });
}

double WorksheetFunction::Min(const Range& r) {
  return Extreme(r, [](double a, double b) { return std::min(a, b); });
}

double WorksheetFunction::Count(const Range& r) {
  double n = 0;
  ForEachValue(r, [&](const vb::Variant& v) { n += IsCellNumber(v); });
  return n;
}

double WorksheetFunction::CountA(const Range& r) {
  double n = 0;
  ForEachValue(r, [&](const vb::Variant&) { ++n; });
  return n;
}

double WorksheetFunction::CountIf(const Range& r, const vb::Variant& value) {
  double n = 0;
  ForEachValue(r, [&](const vb::Variant& v) {
    if (v.IsString() && value.IsString()) n += vb::StrComp(v.AsString(), value.AsString(), vb::CompareMethod::Text) == 0;
    else if (IsCellNumber(v) && (value.IsNumber() || value.IsDate())) n += v.NumberOrZero() == value.NumberOrZero();
    else if (v.IsBool() && value.IsBool()) n += v.AsBool() == value.AsBool();
  });
  return n;
}

}  // namespace xl

/*
 * Computes worksheet functions over a range by passing its non-empty cell values to a small
 * visitor for each function. One shared walk brings the sheet's calculation up to date first, then
 * goes through the areas in turn. A range that is Nothing yields no values, so every function
 * returns 0 for it.
 */
#include "platform/xl/worksheet_function.h"

#include <algorithm>
#include <functional>

#include "platform/vb/compare.h"
#include "platform/xl/calc_link.h"
#include "platform/xl/worksheet.h"

namespace xl {

namespace {

void ForEachValue(const Range& r, const std::function<void(const vb::Variant&)>& visit) {
  if (r.IsNothing()) return;
  const Worksheet& ws = r.Parent();
  // Must come before the cells are read, or formula cells could still show old results.
  EnsureCalculated(ws);
  // A cell lying in two areas of the list is visited once for each.
  for (const Area& a : r.AreaList())
    ws.Store().ForEachIn(a, [&](const CellEntry& e) {
      if (!e.value.IsEmpty()) visit(e.value);
    });
}

// Dates pass too, so they are summed, compared and counted like numbers.
bool IsCellNumber(const vb::Variant& v) { return v.IsNumber() || v.IsDate(); }

}  // namespace

double WorksheetFunction::Sum(const Range& r) {
  double total = 0;
  ForEachValue(r, [&](const vb::Variant& v) {
    if (IsCellNumber(v)) total += v.NumberOrZero();
  });
  return total;
}

double WorksheetFunction::Max(const Range& r) {
  bool any = false;
  double best = 0;
  ForEachValue(r, [&](const vb::Variant& v) {
    if (!IsCellNumber(v)) return;
    // The first number replaces the starting 0. Otherwise 0 would win over -5 and -2, where the
    // answer is -2.
    best = any ? std::max(best, v.NumberOrZero()) : v.NumberOrZero();
    any = true;
  });
  return best;
}

double WorksheetFunction::Min(const Range& r) {
  bool any = false;
  double best = 0;
  ForEachValue(r, [&](const vb::Variant& v) {
    if (!IsCellNumber(v)) return;
    // As in Max, the first number replaces the 0, so 3 and 7 give 3.
    best = any ? std::min(best, v.NumberOrZero()) : v.NumberOrZero();
    any = true;
  });
  return best;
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
    // Only values of a like kind are compared, so the text "1" does not match the number 1. Text
    // is compared in VB's Text mode, which ignores case.
    if (v.IsString() && value.IsString()) n += vb::StrComp(v.AsString(), value.AsString(), vb::CompareMethod::Text) == 0;
    else if (IsCellNumber(v) && (value.IsNumber() || value.IsDate())) n += v.NumberOrZero() == value.NumberOrZero();
    else if (v.IsBool() && value.IsBool()) n += v.AsBool() == value.AsBool();
  });
  return n;
}

}  // namespace xl

// Application.WorksheetFunction: the worksheet functions code calls on ranges (Sum, Max, Min,
// Count, CountA, CountIf with an equal-to value).
#pragma once

#include "platform/vb/variant.h"
#include "platform/xl/model/range.h"

namespace xl {

class WorksheetFunction {
 public:
  // Numbers of the range (texts, logical values and empty cells are left out).
  static double Sum(const Range& r);
  static double Max(const Range& r);  // 0 when the range holds no number
  static double Min(const Range& r);
  static double Count(const Range& r);
  // Cells that are not empty.
  static double CountA(const Range& r);
  // Cells equal to value (texts compared without regard to case).
  static double CountIf(const Range& r, const vb::Variant& value);
};

}  // namespace xl

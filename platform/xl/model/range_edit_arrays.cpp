#include "platform/xl/model/range_edit_arrays.h"

#include "platform/xl/model/host_error.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

bool IsEnteredArray(const ArrayFormulaData& a) { return !a.dataTable && a.cellMetadata.empty(); }

bool IsDynamicArray(const ArrayFormulaData& a) { return !a.dataTable && !a.cellMetadata.empty(); }

void RefuseArrayPart(const Worksheet& ws, const std::vector<Area>& areas) {
  for (const ArrayFormulaData& a : ws.ArrayFormulas()) {
    if (!IsEnteredArray(a) || a.area.IsSingleCell()) continue;
    bool touched = false, whole = false;
    for (const Area& edited : areas) {
      touched |= edited.Intersects(a.area);
      whole |= edited.Contains(a.area);
    }
    if (touched && !whole) throw HostError(kArrayPartText);
  }
}

}  // namespace xl

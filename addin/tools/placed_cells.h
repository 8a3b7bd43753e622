// The cells a merge or a split placed on a receiving sheet that may hold cells of the person's own:
// the keep boxes ("保留公式", "保留格式") apply to these alone, so that the person's own formulas and
// formats on the sheet stay as they were.
#pragma once

#include <vector>

#include "platform/xl/model/address.h"

namespace xl {
class Worksheet;
}

namespace qor::tools {

class PlacedCells {
 public:
  // Notes the cells of a block or label the run wrote.
  void Add(const xl::Area& area) { areas_.push_back(area); }
  bool Empty() const { return areas_.empty(); }
  // Without formulas every placed cell becomes its own value (each value keeping its kind), without
  // formats the placed cells' formats are cleared. Every other cell of the sheet stays as it is.
  void ApplyKeepBoxes(xl::Worksheet& sheet, bool keepFormulas, bool keepFormats) const;

 private:
  std::vector<xl::Area> areas_;
};

}  // namespace qor::tools

// The values a workbook keeps of the other workbooks its formulas read ('[1]Sheet name'!$G$7): for
// each workbook it links to, that workbook's sheets with the cells whose values the file stored the
// last time the link was brought up to date. The host opens no other workbook; a formula reads these.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vb/variant.h"

namespace xl {

struct LinkedSheet {
  std::string name;
  bool hasValues = false;  // the file keeps values of the sheet (perhaps none of a cell)
  std::map<std::pair<long, long>, vb::Variant> cells;  // by row and column, from 1
};

// One workbook linked to, as its link gives it.
struct LinkedBook {
  std::vector<LinkedSheet> sheets;
  // The sheet of a name, compared without regard to case; nullptr when the workbook has none.
  const LinkedSheet* Sheet(std::string_view name) const;
};

// The workbooks linked to, in the order the workbook lists them: a formula's "[1]" is the first.
using LinkedBooks = std::vector<LinkedBook>;

}  // namespace xl

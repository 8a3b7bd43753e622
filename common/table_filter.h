// The filters of the table reader that name two things at once, "P0|P1": a workbook and its sheet,
// a key and one of its items or columns. A part may hold the separator itself (a sheet named "A|B"):
// TableFilter writes every "|" and "\" of a part behind a "\", and SplitTableFilter reads them back,
// so each part comes back whole.
#pragma once

#include <string>
#include <string_view>

namespace qor {

std::string TableFilter(std::string_view first, std::string_view second);

struct TableFilterParts {
  bool hasBar = false;  // the filter names two parts
  std::string p0, p1;   // the part before the first separator, and the part up to a second one or the end
};
TableFilterParts SplitTableFilter(std::string_view filter);

}  // namespace qor

// What people place on a sheet besides cells: hyperlinks, the sheet's autofilter and its tables
// (ListObjects), held so that they move with inserted and deleted rows and columns.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/xl/address.h"

namespace xl {

// A hyperlink over a cell or block: to an address (web, mail, file) or a place in the workbook
// (subAddress, "Sheet2!A1").
struct HyperlinkData {
  Area area;
  std::string address, subAddress, screenTip, textToDisplay;
  bool operator==(const HyperlinkData&) const = default;
};

// The sheet's autofilter: its range and the criteria of its columns as the file stores them
// (<filterColumn> elements, their colId counted from the range's first column).
struct AutoFilterData {
  Area range;
  std::vector<std::string> columns;
  bool operator==(const AutoFilterData&) const = default;
};

// A table (ListObject): its name, range, header and totals rows and style. The part it came from
// is kept, so that what the model does not hold of it (its columns' formulas, its own filter) is
// written back as it was.
struct ListObjectData {
  std::string name;
  Area range;
  bool headerRow = true;
  bool totalsRow = false;
  std::string style;  // "TableStyleMedium9"; "" for none
  std::string partXml;
  bool operator==(const ListObjectData&) const = default;
};

}  // namespace xl

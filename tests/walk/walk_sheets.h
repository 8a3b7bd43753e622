// What the prepared workbook's ordinary sheet holds under the faults of a selection, and the files
// beside it that some commands read.
#pragma once

#include <filesystem>
#include <string>

#include "platform/xl/model/worksheet.h"
#include "tests/walk/walk_tables.h"

namespace qortest {

// Over the person's column B2:B9 of the ordinary sheet: a table whose header row B4:C4 lies in the
// selection, an autofilter over A1:B9 that hides rows 4 and 5, or an older array formula over
// B9:C9 of which the selection takes one cell.
void PrepareSelectionFaults(xl::Worksheet& own, const WorkbookVariant& variant);

// The cells of the ordinary sheet whose values the command may not change under the variant, even
// inside the area it may change: the table's header, the rows the filter hid unless the command
// writes every row of its range ("" none).
std::string KeptCells(const WorkbookVariant& variant, const WalkCommand& command);

// The folder of pictures a command imports from, with two small pictures in it.
void MakeWalkPictures(const std::filesystem::path& folder);

}  // namespace qortest

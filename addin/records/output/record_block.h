// The record block of a group's workbook (all records side by side, one record a column and one
// multi-row item a row) with its region check, and the finishing of the group's workbook: saved,
// then printed and exported to PDF unless the run merges, and closed.
#pragma once

#include <string>

#include "addin/records/output/sheet_fill.h"
#include "platform/xl/model/workbook.h"

namespace qor {

// Fills the block rule's area. False when the area is too small (the region boxes shown; the run
// ends). A key without multi-row items leaves the area as it is.
bool FillRecordBlock(GroupFill& fill, xl::Worksheet& sheet, const RuleArea& area);

// The boxes of an area too small for items rows × records columns, in the order they are shown.
std::vector<std::string> RegionBoxes(const RuleArea& area, long items, long records);

// Save, print, PDF of the active sheet and close, as the run's switches say. A workbook that cannot
// be saved is closed unsaved and its group reported (DropGroupFile).
void FinishGroupWorkbook(OutputRun& run, xl::Workbook& book, const std::string& groupValue,
                         const std::string& groupFile, bool lastGroup);

}  // namespace qor

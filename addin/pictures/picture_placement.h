// Placing pictures into cells: one picture fitted to the cell area of a range, one picture per cell
// in row or column order, and the pictures matched to the cells that hold their names.
#pragma once

#include <string>
#include <vector>

#include "addin/pictures/picture_list.h"
#include "platform/xl/model/range.h"

namespace xl {
class Workbook;
}

namespace qor::pictures {

// Where a picture goes: the area's left and top and its width and height in points. A merged range
// takes the size of its merged area; any other range the sum of its columns and rows.
struct CellArea {
  double left = 0, top = 0, width = 0, height = 0;
};
CellArea CellAreaOf(const xl::Range& target);

// One picture over the cell area of target. Keeping the aspect ratio, the picture is embedded at
// its own size and scaled by the smaller of W / pw and H / ph, times 0.98; otherwise it is linked to
// its file (and saved with the workbook) and stretched to the area. Either way it is centred in the
// area. Raises when the file is no picture the host can insert.
void InsertOne(const xl::Range& target, const std::string& path, bool keepAspect);

// The files of a run that were not placed because they could not be read as pictures (empty,
// damaged, no picture, gone since they were listed), in the order the run met them.
using NotPlaced = std::vector<std::string>;

// InsertOne of a listed picture; a file that cannot be read is passed over, the area left empty, and
// noted in notPlaced. Raises when the sheet takes no picture (its drawing objects protected).
void InsertListed(const xl::Range& target, const PictureListEntry& entry, bool keepAspect, NotPlaced& notPlaced);

// One picture per cell of target, from the first entry on, row by row (先行后列) or column by
// column; the run ends when the list or the cells are used up. Each picture goes through
// InsertListed; a cell beyond the sheet raises too, ending the run.
void InsertMany(const xl::Range& target, const std::vector<PictureListEntry>& entries, bool byColumns,
                bool keepAspect, NotPlaced& notPlaced);

// The matched run: each cell of the names range (sheet!address of matchField, on the named sheet
// of book) whose text names a listed picture puts that picture at the cell lying at the same place
// relative to target's top left cell. Files that cannot be read are passed over as in InsertMany.
void InsertMatched(xl::Workbook& book, const std::string& matchField, const xl::Range& target,
                   const std::vector<PictureListEntry>& entries, const std::vector<std::string>& names,
                   bool byColumns, bool keepAspect, NotPlaced& notPlaced);

// The message naming the files a run could not place, under its heading: the first ten, one a line,
// and the count of the rest.
std::string NotPlacedText(const std::string& heading, const NotPlaced& notPlaced);

}  // namespace qor::pictures

/*
 * Turns a target range and a list of picture files into placed pictures. The two run functions
 * only choose which entry goes to which cell; both hand each pair to InsertListed, which checks
 * the sheet and then lets InsertOne measure the cell, add the picture, size it and centre it.
 * Files the host rejects collect in the caller's notPlaced list, which NotPlacedText afterwards
 * turns into a message.
 */
#include "addin/pictures/picture_placement.h"

#include <algorithm>
#include <stdexcept>

#include "platform/vb/convert.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor::pictures {

CellArea CellAreaOf(const xl::Range& target) {
  CellArea area{target.Left(), target.Top(), 0, 0};
  // Only the size comes from the merged area; left and top stay those of target itself.
  if (target.MergeCells()) {
    const xl::Range merged = target.MergeArea();
    area.width = merged.Width();
    area.height = merged.Height();
  } else {
    area.width = target.Width();
    area.height = target.Height();
  }
  return area;
}

void InsertOne(const xl::Range& target, const std::string& path, bool keepAspect) {
  const CellArea area = CellAreaOf(target);
  xl::Worksheet& sheet = target.Parent();
  xl::Picture* picture = nullptr;
  if (keepAspect) {
    // Width and height of -1 ask the host for the picture's own size, which the scaling below
    // needs as its starting point.
    picture = &xl::AddPicture(sheet, path, xl::msoFalse, xl::msoTrue, area.left, area.top, -1, -1);
    const double pw = picture->width, ph = picture->height;
    picture->lockAspectRatio = true;
    // A 200 x 200 picture in a 100 x 50 area gives 0.49 and 0.245; the smaller wins and the
    // picture becomes 49 x 49. The lock set just before makes the width follow when only the
    // height is scaled.
    const double factor = std::min(area.width / pw * 0.98, area.height / ph * 0.98);
    picture->ScaleHeight(factor, true, xl::msoScaleFromTopLeft);
  } else {
    picture = &xl::AddPicture(sheet, path, xl::msoTrue, xl::msoTrue, area.left, area.top, area.width, area.height);
    picture->lockAspectRatio = false;
  }
  // The picture sits at the area's top left corner, so half the leftover space centres it: (100 -
  // 49) / 2 moves it 25.5 to the right.
  picture->IncrementLeft((area.width - picture->width) / 2);
  picture->IncrementTop((area.height - picture->height) / 2);
  xl::PlaceShape(sheet, *picture, picture->left, picture->top, picture->width, picture->height);
}

void InsertListed(const xl::Range& target, const PictureListEntry& entry, bool keepAspect, NotPlaced& notPlaced) {
  // Stays outside the try so that a sheet refusing pictures ends the whole run instead of being
  // noted once for every file.
  xl::CheckShapeInsert(target.Parent());
  try {
    InsertOne(target, entry.FullPath(), keepAspect);
  } catch (const xl::HostError&) {
    notPlaced.push_back(entry.FullPath());
  }
}

void InsertMany(const xl::Range& target, const std::vector<PictureListEntry>& entries, bool byColumns,
                bool keepAspect, NotPlaced& notPlaced) {
  // Further areas of a multiple selection are ignored.
  const xl::Area a = target.FirstArea();
  xl::Worksheet& sheet = target.Parent();
  std::size_t k = 0;
  // The outer loop runs over columns when byColumns is set, so A1:B2 fills as A1, A2, B1, B2;
  // otherwise as A1, B1, A2, B2.
  const long outerFirst = byColumns ? a.col1 : a.row1, outerLast = byColumns ? a.col2 : a.row2;
  const long innerFirst = byColumns ? a.row1 : a.col1, innerLast = byColumns ? a.row2 : a.col2;
  for (long outer = outerFirst; outer <= outerLast; ++outer)
    for (long inner = innerFirst; inner <= innerLast; ++inner) {
      if (k >= entries.size()) return;
      const long row = byColumns ? inner : outer, column = byColumns ? outer : inner;
      InsertListed(sheet.Cells(row, column), entries[k], keepAspect, notPlaced);
      // Advances even when the file was not placed, so its cell stays empty and later pictures
      // keep their positions.
      ++k;
    }
}

void InsertMatched(xl::Workbook& book, const std::string& matchField, const xl::Range& target,
                   const std::vector<PictureListEntry>& entries, const std::vector<std::string>& names,
                   bool byColumns, bool keepAspect, NotPlaced& notPlaced) {
  const std::string namesSheetName = xl::ReferenceSheet(matchField);
  // The field must name its sheet, since the names are looked up on that sheet and not on the
  // active one.
  if (namesSheetName.empty()) throw std::runtime_error("匹配区域无效");
  xl::Worksheet& namesSheet = book.WorksheetNamed(namesSheetName);
  const xl::Area m = namesSheet.Range(matchField).FirstArea();
  // The pictures go on the target's own sheet, which may lie in another workbook than the names.
  xl::Worksheet& targetSheet = target.Parent();
  const long tr = target.Row(), tc = target.Column();
  const long outerFirst = byColumns ? m.col1 : m.row1, outerLast = byColumns ? m.col2 : m.row2;
  const long innerFirst = byColumns ? m.row1 : m.col1, innerLast = byColumns ? m.row2 : m.col2;
  for (long outer = outerFirst; outer <= outerLast; ++outer)
    for (long inner = innerFirst; inner <= innerLast; ++inner) {
      const long r = byColumns ? inner : outer, s = byColumns ? outer : inner;
      const std::string name = vb::CStr(namesSheet.Cells(r, s).Value());
      // An empty text finds nothing, so its cell is skipped. Entries are not used up: a name that
      // occurs twice places its picture twice.
      const int p = FindByName(entries, names, name);
      // With names in B2:B5 and a target at D10, the name in B4 lands at row 10 + 4 - 2 = 12, in
      // D12.
      if (p >= 0) InsertListed(targetSheet.Cells(tr + r - m.row1, tc + s - m.col1), entries[p], keepAspect, notPlaced);
    }
}

std::string NotPlacedText(const std::string& heading, const NotPlaced& notPlaced) {
  constexpr std::size_t kNamed = 10;
  std::string text = heading;
  for (std::size_t i = 0; i < notPlaced.size() && i < kNamed; ++i) text += "\n" + notPlaced[i];
  // The figure is the total: 12 files give ten paths and a last line saying 12.
  if (notPlaced.size() > kNamed) text += "\n……等共" + std::to_string(notPlaced.size()) + "个文件";
  return text;
}

}  // namespace qor::pictures

/*
 * Measures the target area first, then embeds the picture, scales it by one factor and shifts it
 * by half of the space left over. Sizes stay in single precision throughout, and failures after
 * the file check leave as exceptions.
 */
#include "addin/records/output/picture_fitting.h"

#include "addin/frame/addin_state.h"
#include "common/file_helpers.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace qor {

void FitPictureInCellArea(const xl::Range& area, const std::string& path) {
  // The area's size in single precision, as the host's Width and Height give it.
  float areaWidth = 0, areaHeight = 0;
  if (area.MergeCells()) {
    areaWidth = static_cast<float>(area.MergeArea().Width());
    areaHeight = static_cast<float>(area.MergeArea().Height());
  } else {
    const xl::Range columns = area.Columns(), rows = area.Rows();
    // Widths are summed over the columns and heights over the rows, so each is counted once
    // however many cells the area has.
    for (long c = columns.Count(); c >= 1; --c) areaWidth += static_cast<float>(columns.Item(c).Width());
    for (long r = rows.Count(); r >= 1; --r) areaHeight += static_cast<float>(rows.Item(r).Height());
  }
  const float left = static_cast<float>(area.Left()), top = static_cast<float>(area.Top());
  if (path.empty() || !FileExists(path)) return;

  xl::Application* host = State().HostApplication;
  xl::Workbook* book = host ? host->ActiveWorkbook() : nullptr;
  if (book == nullptr) throw xl::HostError(xl::kSubscriptOutOfRange, xl::kSubscriptText);
  xl::Worksheet& sheet = book->WorksheetNamed(area.Parent().Name());
  xl::Picture& picture = xl::AddPicture(sheet, path, xl::msoFalse, xl::msoTrue, left, top, -1, -1);

  const float width = static_cast<float>(picture.width), height = static_cast<float>(picture.height);
  if (width == 0 || height == 0) throw xl::HostError(11, "除数为零");
  // For an area of 200 by 100 and a picture of 400 by 100 the factors are 0.49 and 0.98; the
  // smaller wins, giving 196 by 49 and shifts of 2 and 25.5.
  const float widthFactor = areaWidth / width * 0.98f;
  const float heightFactor = areaHeight / height * 0.98f;
  // Locked before scaling, because only the height is scaled and the width has to follow.
  picture.lockAspectRatio = true;
  const float factor = widthFactor < heightFactor ? widthFactor : heightFactor;
  picture.ScaleHeight(factor, true, xl::msoScaleFromTopLeft);
  picture.IncrementLeft((areaWidth - static_cast<float>(picture.width)) / 2);
  picture.IncrementTop((areaHeight - static_cast<float>(picture.height)) / 2);
}

}  // namespace qor

// The pictures a written sheet's drawing holds: those the writer library places and those whose
// bytes go into the drawing as they came.
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {

std::vector<const Picture*> WrittenPictures(const Worksheet& sheet) {
  std::vector<const Picture*> pictures;
  for (const auto& shape : sheet.Shapes()) {
    const auto* picture = dynamic_cast<const Picture*>(shape.get());
    if (picture != nullptr && !picture->bytes.empty() && picture->originalWidth > 0 && picture->originalHeight > 0)
      pictures.push_back(picture);
  }
  return pictures;
}

std::vector<const Picture*> UndecodedPictures(const Worksheet& sheet) {
  std::vector<const Picture*> pictures;
  for (const auto& shape : sheet.Shapes()) {
    const auto* picture = dynamic_cast<const Picture*>(shape.get());
    if (picture != nullptr && !picture->bytes.empty() && picture->pixelWidth <= 0) pictures.push_back(picture);
  }
  return pictures;
}

bool HasWrittenPictures(const Worksheet& sheet) {
  return !WrittenPictures(sheet).empty() || !UndecodedPictures(sheet).empty();
}

}  // namespace xl::xlsx

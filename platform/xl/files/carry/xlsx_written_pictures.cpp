// The pictures a written sheet's drawing holds: those the writer library places and those whose
// bytes go into the drawing as they came.
#include <string_view>
#include <unordered_map>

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

std::vector<const Picture*> FirstShowings(const std::vector<const Picture*>& pictures) {
  std::vector<const Picture*> first;
  first.reserve(pictures.size());
  // Pictures read from one part share its bytes: those are found without reading them.
  std::unordered_map<const char*, const Picture*> byHolder;
  std::unordered_map<std::string_view, const Picture*> byBytes;
  for (const Picture* picture : pictures) {
    const char* holder = picture->bytes.data();
    auto held = byHolder.find(holder);
    if (held == byHolder.end()) {
      const Picture* same = byBytes.emplace(std::string_view(picture->bytes.str()), picture).first->second;
      held = byHolder.emplace(holder, same).first;
    }
    first.push_back(held->second);
  }
  return first;
}

bool HasWrittenPictures(const Worksheet& sheet) {
  return !WrittenPictures(sheet).empty() || !UndecodedPictures(sheet).empty();
}

}  // namespace xl::xlsx

// The pictures a written sheet's drawing holds: those the writer library places and those whose
// bytes go into the drawing as they came.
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
  // Pictures read from one part, or placed from one file, share their bytes: those are found without
  // reading them. Others are told apart by size and digest first, and only those alike compared,
  // each read while it is compared.
  std::unordered_map<const void*, const Picture*> byHolder;
  std::unordered_multimap<std::size_t, const Picture*> byDigest;
  for (const Picture* picture : pictures) {
    auto held = byHolder.find(picture->bytes.Identity());
    if (held == byHolder.end()) {
      const Picture* same = picture;
      const std::size_t digest = picture->bytes.Digest();
      for (auto [it, end] = byDigest.equal_range(digest); it != end; ++it) {
        const SharedBytes& other = it->second->bytes;
        if (other.size() == picture->bytes.size() && *other.Hold() == *picture->bytes.Hold()) {
          same = it->second;
          break;
        }
      }
      if (same == picture) byDigest.emplace(digest, picture);
      held = byHolder.emplace(picture->bytes.Identity(), same).first;
    }
    first.push_back(held->second);
  }
  return first;
}

bool HasWrittenPictures(const Worksheet& sheet) {
  return !WrittenPictures(sheet).empty() || !UndecodedPictures(sheet).empty();
}

}  // namespace xl::xlsx

// The pixel size of a picture file, read from a few bytes of its header (PNG, GIF, JPEG, BMP)
// without decoding the picture.
#pragma once

#include <cstdint>
#include <string>

namespace qor::pictures {

// Width and height in pixels; 0 stands for a size the reader did not find.
struct ImageSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const ImageSize&) const = default;
};

// Never fails: a missing, unreadable, cut-off or unrecognised file gives (0, 0). Each value is the
// low 16 bits of the stored field (two bytes combined unsigned). Reads only; creates nothing.
ImageSize GetImageFileSize(const std::string& path);

}  // namespace qor::pictures

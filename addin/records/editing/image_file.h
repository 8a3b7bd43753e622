// Picture files read and turned through the drawing module's picture library: the natural size of a
// picture and the picture turned by quarter turns, in the source file's format.
#pragma once

#include <optional>
#include <string>

namespace qor {

// Width and height in pixels.
struct PixelSize {
  long width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The size of the picture in the file; nullopt when the file is missing or no readable picture.
std::optional<PixelSize> ReadPictureSize(const std::string& path);

// The picture of the file source turned clockwise by degrees (0, 90, 180 or 270) from how a person
// sees it, in the file's own format; empty when the source is no readable picture.
std::string RotatedPicture(const std::string& source, int degrees);

}  // namespace qor

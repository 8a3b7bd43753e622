// Picture files read and turned through the drawing module's picture library: the natural size of a
// picture and a copy turned by quarter turns, written in the source file's format.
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

// Writes the picture of source turned clockwise by degrees (0, 90, 180 or 270) to target, in the
// format of target's extension. The picture is written beside target first and renamed onto it
// only once complete, so that a failure leaves no half-written file. False when the source cannot
// be read or the copy cannot be written.
bool WriteRotatedPicture(const std::string& source, const std::string& target, int degrees);

}  // namespace qor

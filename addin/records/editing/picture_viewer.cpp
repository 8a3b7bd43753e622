/*
 * Plain arithmetic on list positions, angles and file names, with no state kept between calls.
 */
#include "addin/records/editing/picture_viewer.h"

#include "addin/frame/ribbon_images.h"
#include "common/file_helpers.h"
#include "platform/vb/strings.h"

namespace qor {

int NextPictureIndex(int current, int count) { return current >= count - 1 ? 0 : current + 1; }

// With count 0 this gives -1, while NextPictureIndex gives 0.
int PreviousPictureIndex(int current, int count) { return current <= 0 ? count - 1 : current - 1; }

// A left turn adds 270, so the remainder never goes negative: 90 + 270 gives 0.
int TurnedAngle(int angle, PictureTurn turn) { return (angle + static_cast<int>(turn)) % 360; }

std::string RotatedCopyName(const std::string& piece, int angle) {
  const std::string extension = vb::LCase(GetFileExtension(piece));
  const std::string stem = GetLastPathPart(piece, false, "/") + "_" + std::to_string(angle);
  // Without an extension the dot is dropped too.
  return extension.empty() ? stem : stem + "." + extension;
}

}  // namespace qor

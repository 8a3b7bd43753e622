/*
 * Sizes come from a ping of the file by path, while turning first reads the whole file into memory
 * and passes on its bytes.
 */
#include "addin/records/editing/image_file.h"

#include "common/file_helpers.h"
#include "platform/print/drawing_module.h"
#include "platform/system/files.h"

namespace qor {

std::optional<PixelSize> ReadPictureSize(const std::string& path) {
  if (!FileExists(path)) return std::nullopt;
  const std::optional<print::PictureInfo> info = print::Drawing().PingPictureFile(path);
  if (!info) return std::nullopt;
  return PixelSize{info->SeenColumns(), info->SeenRows()};  // as the person sees the picture
}

std::string RotatedPicture(const std::string& source, int degrees) {
  std::string bytes;
  // A failed read ends here with the empty string, before the drawing module is asked.
  if (!sys::ReadRegularFile(source, bytes, sys::kLargestReadFile)) return {};
  return print::Drawing().RotatedPicture(bytes, degrees);
}

}  // namespace qor

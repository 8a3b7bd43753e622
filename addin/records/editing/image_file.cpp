#include "addin/records/editing/image_file.h"

#include <filesystem>
#include <system_error>

#include "common/file_helpers.h"
#include "platform/print/drawing_module.h"

namespace qor {

std::optional<PixelSize> ReadPictureSize(const std::string& path) {
  if (!FileExists(path)) return std::nullopt;
  const std::optional<print::PictureInfo> info = print::Drawing().PingPictureFile(path);
  if (!info) return std::nullopt;
  return PixelSize{info->columns, info->rows};
}

bool WriteRotatedPicture(const std::string& source, const std::string& target, int degrees) {
  const std::filesystem::path finalPath(target);
  // The part file keeps the target's extension, so that the library writes the right format.
  std::filesystem::path partPath = finalPath;
  partPath.replace_filename(".part-" + finalPath.filename().string());
  std::error_code ec;
  if (print::Drawing().WriteRotatedPicture(source, partPath.string(), degrees)) {
    std::filesystem::rename(partPath, finalPath, ec);
    if (!ec) return true;
  }
  std::filesystem::remove(partPath, ec);
  return false;
}

}  // namespace qor

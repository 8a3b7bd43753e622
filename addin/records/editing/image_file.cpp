#include "addin/records/editing/image_file.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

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

bool WriteRotatedPicture(const std::string& source, const std::string& target, int degrees) {
  const std::filesystem::path finalPath(target);
  // The part file is made new under a name of its own (never a file or link left in the shared
  // folder under a name known in advance) and keeps the target's extension, so that the library
  // writes the right format into it; it is then renamed into place.
  std::filesystem::path partPath;
  std::error_code ec;
  const int fd = sys::CreateFileBeside(finalPath, partPath, ec, finalPath.extension().string());
  if (fd < 0) return false;
  ::close(fd);
  if (print::Drawing().WriteRotatedPicture(source, partPath.string(), degrees)) {
    std::filesystem::rename(partPath, finalPath, ec);
    if (!ec) return true;
  }
  std::filesystem::remove(partPath, ec);
  return false;
}

}  // namespace qor

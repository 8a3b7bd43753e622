#include "addin/records/editing/image_file.h"

#include <Magick++.h>

#include <filesystem>
#include <system_error>

#include "common/file_helpers.h"

namespace qor {
namespace {

void InitializeLibrary() {
  static const bool done = [] {
    Magick::InitializeMagick(nullptr);
    return true;
  }();
  (void)done;
}

}  // namespace

std::optional<PixelSize> ReadPictureSize(const std::string& path) {
  InitializeLibrary();
  if (!FileExists(path)) return std::nullopt;
  try {
    Magick::Image image;
    image.ping(path);
    return PixelSize{static_cast<long>(image.columns()), static_cast<long>(image.rows())};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool WriteRotatedPicture(const std::string& source, const std::string& target, int degrees) {
  InitializeLibrary();
  const std::filesystem::path finalPath(target);
  // The part file keeps the target's extension, so that the library writes the right format.
  std::filesystem::path partPath = finalPath;
  partPath.replace_filename(".part-" + finalPath.filename().string());
  std::error_code ec;
  try {
    Magick::Image image;
    image.read(source);
    if (degrees % 360 != 0) image.rotate(static_cast<double>(degrees % 360));
    image.write(partPath.string());
    std::filesystem::rename(partPath, finalPath);
    return true;
  } catch (const std::exception&) {
    std::filesystem::remove(partPath, ec);
    return false;
  }
}

}  // namespace qor

#include "addin/records/editing/picture_viewer.h"

#include <filesystem>
#include <system_error>

#include "addin/frame/ribbon_images.h"
#include "common/file_helpers.h"
#include "platform/vb/strings.h"

namespace qor {

int NextPictureIndex(int current, int count) { return current >= count - 1 ? 0 : current + 1; }

int PreviousPictureIndex(int current, int count) { return current <= 0 ? count - 1 : current - 1; }

int TurnedAngle(int angle, PictureTurn turn) { return (angle + static_cast<int>(turn)) % 360; }

std::string FreeRotatedCopyPath(const std::string& folder, const std::string& piece, int angle) {
  const std::string extension = vb::LCase(GetFileExtension(piece));
  const std::string stem = GetLastPathPart(piece, false, "/") + "_" + std::to_string(angle);
  const std::string dotExtension = extension.empty() ? std::string() : "." + extension;
  std::string path = folder + stem + dotExtension;
  std::error_code ec;
  // A link of the name (even one to nothing) takes the name as a file does.
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(path, ec)); ++n)
    path = folder + stem + "(" + std::to_string(n) + ")" + dotExtension;
  return path;
}

}  // namespace qor

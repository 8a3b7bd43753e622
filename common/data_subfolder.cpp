#include "common/data_subfolder.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "common/network_rights.h"
#include "platform/forms/msgbox.h"

namespace qor {

bool EnsureDataSubfolder(std::string_view name, std::string_view parent) {
  if (!CheckInputRight()) return false;
  const std::filesystem::path folder = std::filesystem::path(std::string(parent) + std::string(name));
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  // create_directory makes one level only: a missing parent fails as the folder object's does.
  if (std::filesystem::create_directory(folder, ec) && !ec) return true;
  forms::MsgBox("创建文件夹失败,请手动在路径" + std::string(parent) + "创建文件夹：" + std::string(name),
                forms::vbOKOnly);
  return false;
}

}  // namespace qor

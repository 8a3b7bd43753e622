/*
 * Hands a dialog's keys to WriteIniKeys in one call and turns a refused write into a warning box
 * and false, so the caller decides what follows.
 */
#include "common/settings_save.h"

#include "common/settings_file.h"
#include "platform/forms/msgbox.h"

namespace qor {

bool SaveSettingsKeys(const std::filesystem::path& filePath, std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& keys) {
  if (WriteIniKeys(filePath, section, keys)) return true;
  forms::MsgBox("设置没有保存：设置文件 " + filePath.string() + " 不能写入", forms::vbOKOnly + forms::vbExclamation,
                "Morvel工具箱");
  return false;
}

}  // namespace qor

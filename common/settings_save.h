// A dialog's save into the settings file: the keys stored together, or the person told that they
// were not, so that the dialog stays with what was typed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qor {

// Stores the keys of one section (WriteIniKeys). When the file does not take them, the message box
// "设置没有保存：设置文件 PATH 不能写入" (exclamation icon, title "Morvel工具箱") says so and the
// result is false.
bool SaveSettingsKeys(const std::filesystem::path& filePath, std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& keys);

}  // namespace qor

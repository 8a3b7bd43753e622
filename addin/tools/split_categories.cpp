/*
 * Decides whether a category text can name a sheet, a workbook file or a template copy, before
 * anything is created under that name.
 */
#include "addin/tools/split_categories.h"

#include <filesystem>

#include "platform/system/files.h"
#include "platform/vb/strings.h"
#include "platform/xl/model/sheet.h"
#include "platform/xl/model/workbook.h"

namespace qor::tools {

SplitNameRules SplitNameRules::ForSheets(const std::string& sourceSheet) {
  SplitNameRules rules;
  rules.reserved_ = sourceSheet;
  return rules;
}

SplitNameRules SplitNameRules::ForWorkbooks(const std::string& folder) {
  SplitNameRules rules;
  // A fresh workbook tells which default sheet name the category's own sheet would collide with.
  rules.reserved_ = xl::Workbook().NextSheetName();
  rules.folder_ = folder;
  rules.files_ = true;
  return rules;
}

bool SplitNameRules::Usable(const std::string& category) const {
  if (!xl::IsValidSheetName(category) || category == "." || category == "..") return false;
  if (vb::LCase(category) == vb::LCase(reserved_)) return false;
  if (!files_) return true;
  if (category.find_first_of("\\/:*?\"<>|") != std::string::npos) return false;
  namespace fs = std::filesystem;
  fs::path folder = fs::path(folder_).lexically_normal();
  // A folder given with a trailing separator has an empty last part; dropping it turns "out/" into
  // "out", the form parent_path gives below.
  if (folder.filename().empty()) folder = folder.parent_path();
  return (folder / (category + ".xlsx")).lexically_normal().parent_path() == folder;
}

bool UsableForTemplateCopy(const std::string& category, const std::vector<std::string>& sheetNames) {
  if (!xl::IsValidSheetName(category) || !sys::IsValidFileName(category)) return false;
  // An exact match passes: with a sheet "North", the category "North" is usable and "north" is
  // not.
  for (const std::string& name : sheetNames)
    if (name != category && vb::LCase(name) == vb::LCase(category)) return false;
  return true;
}

}  // namespace qor::tools

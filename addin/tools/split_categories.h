// Which categories of a split can name a sheet or a workbook file.
#pragma once

#include <string>
#include <vector>

namespace qor::tools {

class SplitNameRules {
 public:
  // Sheets of the active workbook: a valid sheet name other than the source sheet's own.
  static SplitNameRules ForSheets(const std::string& sourceSheet);
  // Files NAME.xlsx in folder, each holding a sheet NAME beside the new workbook's default sheet.
  static SplitNameRules ForWorkbooks(const std::string& folder);

  // False for a name that is no valid sheet name, "." or "..", a name taken (letter case ignored)
  // by the source sheet or the default sheet, and, for files, a name with a character a file name
  // cannot hold or whose file would lie outside the folder.
  bool Usable(const std::string& category) const;

 private:
  std::string reserved_;  // the one sheet name the category must not take
  std::string folder_;    // empty for the sheet target
  bool files_ = false;
};

// The template fill's copies: a category that can name a sheet and a file, and is not the name of
// another sheet of the workbook in other letter case (a sheet of exactly its name is filled).
bool UsableForTemplateCopy(const std::string& category, const std::vector<std::string>& sheetNames);

}  // namespace qor::tools

/*
 * Joins row numbers into one phrase, keeping duplicates; an empty list gives "第行".
 */
#include "common/sheet_row_names.h"

namespace qor {

std::string SheetRowNames(const std::vector<long>& rows) {
  std::string text;
  for (long row : rows) text += (text.empty() ? "" : "、") + std::to_string(row);
  return "第" + text + "行";
}

}  // namespace qor

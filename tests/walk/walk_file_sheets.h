// What the prepared workbook holds for the commands that write files of its parts.
#pragma once

#include <filesystem>

#include "platform/xl/model/worksheet.h"

namespace qortest {

// A picture of the person's beside the records ("图片 1"), for 导出图形 to write as a file; its PNG
// is left in folder.
void AddPersonsPicture(xl::Worksheet& sheet, const std::filesystem::path& folder);

}  // namespace qortest

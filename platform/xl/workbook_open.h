// Workbooks.Open with the UpdateLinks and Password arguments.
#pragma once

#include <filesystem>
#include <string>

namespace xl {

class Workbook;
class Workbooks;

// Workbooks.Open(Filename, UpdateLinks, Password). Links are not refreshed here, so UpdateLinks is
// only kept (LastOpenUpdateLinks); a workbook that is not encrypted opens whatever the password.
// Raises as Workbooks.Open does.
Workbook& OpenWorkbook(Workbooks& workbooks, const std::filesystem::path& file, long updateLinks,
                       const std::string& password);
long LastOpenUpdateLinks();

}  // namespace xl

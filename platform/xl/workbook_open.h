// Workbooks.Open with the UpdateLinks and Password arguments.
#pragma once

#include <filesystem>
#include <string>

namespace xl {

class Workbook;
class Workbooks;

// Workbooks.Open(Filename, UpdateLinks, Password). Links are not refreshed here, so UpdateLinks is
// only kept (LastOpenUpdateLinks). A workbook with an open password opens only with it; one without
// opens whatever the password.
// Raises as Workbooks.Open does.
Workbook& OpenWorkbook(Workbooks& workbooks, const std::filesystem::path& file, long updateLinks,
                       const std::string& password);
long LastOpenUpdateLinks();

// The road of every Open: an open workbook of that file is activated; a file named like an open
// workbook of another folder is refused; otherwise the file is read, with the password it may need,
// and the host raises WorkbookOpen.
Workbook& OpenWorkbookFile(Workbooks& workbooks, const std::filesystem::path& file, const std::string& password);

}  // namespace xl

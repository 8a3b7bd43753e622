// Workbooks.Open with the UpdateLinks and Password arguments. OpenWorkbookFile, the road of every
// Open, is declared with what the object model asks of the files.
#pragma once

#include <filesystem>
#include <string>

#include "platform/xl/model/workbook_files.h"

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

}  // namespace xl

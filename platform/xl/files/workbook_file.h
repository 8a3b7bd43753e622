// Reading and writing workbook files for Open, SaveAs and Save: .xlsx, .xlsm and .xltx. Other
// formats (.xls, .xlsb, .csv …) fail the way an unreadable file fails. ReadWorkbookFile and
// WriteWorkbookFile are declared with what the object model asks of the files.
#pragma once

#include <filesystem>
#include <string>

#include "platform/xl/model/workbook_files.h"

namespace xl {

class Workbook;

// Whether the workbook was read from a file with an open password. Every save of such a workbook is
// encrypted with the same password; a new workbook made from its sheets carries none.
bool OpenedWithPassword(const Workbook& wb);
// The file format an extension stands for (".xlsx" 51, ".xlsm" 52, ".xltx" 54); 0 for others.
int FileFormatOfExtension(const std::filesystem::path& file);
// The host's refusal to save over a read-only file: it names the file and offers a save under
// another name.
std::string ReadOnlyFileText(const std::filesystem::path& file);
// The host's question before a SaveAs replaces a file of that name.
std::string ReplaceFileQuestion(const std::filesystem::path& file);

}  // namespace xl

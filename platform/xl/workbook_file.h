// Reading and writing workbook files for Open, SaveAs and Save: .xlsx, .xlsm and .xltx. Other
// formats (.xls, .xlsb, .csv …) fail the way an unreadable file fails.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace xl {

class Workbook;

// Reads a workbook file; raises HostError with the host's message when it cannot. A workbook with
// an open password opens only with that password (kBadPasswordText otherwise).
std::shared_ptr<Workbook> ReadWorkbookFile(const std::filesystem::path& file, const std::string& password = {});
// Writes a workbook file in a format (51, 52, 54); raises HostError when it cannot. The file is
// written aside and renamed, so a failure leaves an existing file as it was. A workbook opened
// with a password is refused (it would be written unencrypted).
void WriteWorkbookFile(const Workbook& wb, const std::filesystem::path& file, int fileFormat);
// Whether the workbook was read from a file with an open password. Writing encrypted files is not
// built, and such a workbook is never written out unencrypted: every save of it is refused.
bool OpenedWithPassword(const Workbook& wb);
// The file format an extension stands for (".xlsx" 51, ".xlsm" 52, ".xltx" 54); 0 for others.
int FileFormatOfExtension(const std::filesystem::path& file);

}  // namespace xl

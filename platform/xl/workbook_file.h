// Reading and writing workbook files for Open, SaveAs and Save: .xlsx, .xlsm and .xltx; .csv files
// are read too. Other formats (.xls, .xlsb …) fail the way an unreadable file fails.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace xl {

class Workbook;

// Reads a workbook file; raises HostError with the host's message when it cannot.
std::shared_ptr<Workbook> ReadWorkbookFile(const std::filesystem::path& file);
// Writes a workbook file in a format (51, 52, 54); raises HostError when it cannot. The file is
// written aside and renamed, so a failure leaves an existing file as it was.
void WriteWorkbookFile(const Workbook& wb, const std::filesystem::path& file, int fileFormat);
// The file format an extension stands for (".xlsx" 51, ".xlsm" 52, ".xltx" 54); 0 for others.
int FileFormatOfExtension(const std::filesystem::path& file);
// Called with the path of every workbook file written (Save, SaveAs, SaveCopyAs); an empty function
// removes the observer.
void SetFileWrittenObserver(std::function<void(const std::filesystem::path&)> observer);

}  // namespace xl

// The batch print options of the settings file's section [printset], as the run and the printers
// read them.
#pragma once

#include <string>

namespace qor {

inline constexpr const char* kPrintSetSection = "printset";
inline constexpr const char* kBatchPrintFlagsDefault = "011111100";

// checkvalue, trimmed (default "011111100").
std::string ReadBatchPrintFlags();
// SPassword as typed: stored enciphered, a plain value of an earlier version read as it stands.
std::string ReadBatchPrintPassword();
void WriteBatchPrintPassword(const std::string& password);
// PDFvalue, trimmed (default empty).
std::string ReadPdfProgram();

}  // namespace qor

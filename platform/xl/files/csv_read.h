// Opening a CSV file as the host does: one sheet named after the file's base name, each field
// entered as typed input (numbers, dates, formulas read as such).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xl {

class Workbook;

// The records of CSV text: fields separated by commas (or the separator given), quoted fields ("…", a doubled quote inside
// one standing for a quote) may hold commas and line breaks; CR LF, LF and CR end a record.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text, char separator = ',');

// The file's text as UTF-8: UTF-8 with or without a byte-order mark, else code page 936.
std::string CsvFileText(const std::string& bytes);

// FileFormat of a workbook read from a text file.
inline constexpr int xlCurrentPlatformText = -4158;

// Reads a .csv file (or, with the tab as separator, a .txt file) into a new workbook; raises
// HostError when it cannot be read.
std::shared_ptr<Workbook> ReadCsvWorkbook(const std::filesystem::path& file, char separator = ',');

}  // namespace xl

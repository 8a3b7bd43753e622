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

// The records of CSV text: fields separated by commas, quoted fields ("…", a doubled quote inside
// one standing for a quote) may hold commas and line breaks; CR LF, LF and CR end a record.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

// The file's text as UTF-8: UTF-8 with or without a byte-order mark, else code page 936.
std::string CsvFileText(const std::string& bytes);

// Reads a .csv file into a new workbook; raises HostError when it cannot be read.
std::shared_ptr<Workbook> ReadCsvWorkbook(const std::filesystem::path& file);

}  // namespace xl

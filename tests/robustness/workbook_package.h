// Workbook packages made at run time for the hostile-file tests: a one-sheet .xlsx whose sheet part
// is given as its parts of text, written with the tests' own zip writer (tests/support/zip_writer.h)
// so that a sheet of gigabytes of blanks costs a few megabytes and no compression time, and sizes
// can be misdeclared.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qortest {

// A sheet part: head, then filler repeated times, then tail; declaredSize, when not 0, is the
// inflated size the package claims for it instead of the true one.
struct SheetPart {
  std::string head;
  std::string filler;
  std::uint64_t times = 0;
  std::string tail;
  std::uint64_t declaredSize = 0;
};

// The opening and closing of a worksheet part around its rows.
std::string SheetHead();
std::string SheetTail();

// Writes the package: content types, relationships, the workbook part with Sheet1 and the sheet.
void WriteWorkbookPackage(const std::filesystem::path& file, const SheetPart& sheet);

}  // namespace qortest

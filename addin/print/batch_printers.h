// The printers of the batch print run, one per kind of file: word documents through a new word
// processor, workbooks through the host, pictures through the desktop's print verb or on a
// temporary sheet, PDF files through the print verb or the chosen PDF program. Each prints one
// file for one pass of the run and tells whether the file is finished.
#pragma once

#include <cstdint>
#include <string>

namespace xl {
class Range;
class Worksheet;
}  // namespace xl

namespace qor {

// The options of the batch print settings (checkvalue), one character per position from 1.
class BatchPrintFlags {
 public:
  explicit BatchPrintFlags(std::string text) : text_(std::move(text)) {}
  // The character at position (from 1); '\0' past the end.
  char At(int position) const;
  // The position taken as a number: its digit, 0 for anything else.
  int Number(int position) const;
  bool CopyByCopy() const { return Number(7) == 1; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The copies printed in this call: all of them, or in copy-by-copy mode one while the pass has
// not gone past the copies (none after).
std::int32_t CopiesThisCall(std::int32_t copies, const BatchPrintFlags& flags, std::int32_t pass);
// Whether a printer that ran to its end finished the file: always, or in copy-by-copy mode in the
// pass of the last copy.
bool FileFinished(std::int32_t copies, const BatchPrintFlags& flags, std::int32_t pass);
// Workbooks.Open's UpdateLinks from positions 4 and 5: "00" 0, "10" 1, "01" 2, "11" 3, else 0.
int UpdateLinksValue(const BatchPrintFlags& flags);

bool PrintWordDocument(const std::string& path, std::int32_t copies, const BatchPrintFlags& flags,
                       std::int32_t pass);
bool PrintWorkbookFile(const std::string& path, std::int32_t copies, const BatchPrintFlags& flags,
                       std::int32_t pass, const std::string& password);
bool PrintImageByShell(const std::string& path, std::int32_t copies, const BatchPrintFlags& flags,
                       std::int32_t pass);
bool PrintPdfFile(const std::string& path, std::int32_t copies, const BatchPrintFlags& flags, std::int32_t pass);
// The picture on a temporary sheet of the list sheet's workbook, laid out as the list sheet is;
// false without printing when that workbook is gone.
bool PrintImageOnSheet(const std::string& path, std::int32_t copies, const BatchPrintFlags& flags,
                       std::int32_t pass, const xl::Worksheet& list);

// The picture of path over the merged area of cell: kept in proportion at 98 % of the area
// (position 9 "1") or stretched to it, centred either way.
void PlacePictureInCell(const xl::Range& cell, const std::string& path, const BatchPrintFlags& flags);

// The path a program is given for the file: the path itself (there are no short names here).
std::string GetShortFilePath(const std::string& path);

}  // namespace qor

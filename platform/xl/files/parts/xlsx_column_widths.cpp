// Column widths between the file's units (whole pixels, in 256ths of a digit, with the cell
// padding) and the characters the host counts.
#include <cmath>

#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/model/worksheet.h"

namespace xl::xlsx {

double WidthInCharacters(double fileWidth) {
  double pixels = std::trunc(fileWidth * 7 + 0.5);
  double chars = pixels < 12 ? pixels / 12 : (pixels - 5) / 7;
  return std::round(chars * 100) / 100;
}

double FileWidth(double chars) {
  const double pixels = chars < 1 ? std::trunc(chars * 12 + 0.5) : std::trunc(chars * 7 + 0.5) + 5;
  return std::trunc(pixels / 7 * 256) / 256;
}

double StandardFileWidth(const Worksheet& sheet) {
  const double given = sheet.Defaults().fileStandardWidth;
  return given >= 0 && WidthInCharacters(given) == sheet.StandardWidth() ? given : FileWidth(sheet.StandardWidth());
}

// A hidden column written with no width keeps the standard width for when it is shown.
double ColumnWidthRead(double fileWidth, bool hidden) { return hidden && fileWidth == 0 ? -1 : WidthInCharacters(fileWidth); }

}  // namespace xl::xlsx

// Cutting a worksheet into printed pages by its page setup: the print area (else the used range),
// the paper as it lies, the margins, the scale or the fit to pages, the manual page breaks and the
// print titles repeated on every page they do not already begin. Hidden rows and columns print
// nothing. The page count, the page breaks, the drawn pages and the spool all take their pages here.
#pragma once

#include <vector>

#include "platform/xl/model/address.h"

namespace xl {

class Worksheet;

// Rows or columns from first to last.
struct PageBand {
  long first = 0, last = 0;
  bool operator==(const PageBand&) const = default;
};

// One printed page: the rows from top to bottom and the columns from left to right, the repeated
// titles first when the page carries them.
struct PrintedPage {
  long number = 1;  // the page number it prints (&P)
  std::vector<PageBand> rows, columns;
  PageBand bodyRows, bodyColumns;  // the part of the print area the page takes
};

// A page break: the row (or column) that begins a page; manual when the page setup holds it.
struct PageBreak {
  long at = 0;
  bool manual = false;
  bool operator==(const PageBreak&) const = default;
};

struct PageLayout {
  double paperWidth = 0, paperHeight = 0;  // points, as the paper lies
  double scale = 1;                        // sheet points to paper points
  // Where the sheet's top left lands on the paper, before centring.
  double left = 0, top = 0;
  // The room for the sheet on the paper, in paper points.
  double roomWidth = 0, roomHeight = 0;
  // The row headings' width and the column headings' height each page prints before its cells
  // (PrintHeadings), in sheet points; 0 without headings.
  double headingWidth = 0, headingHeight = 0;
  std::vector<PrintedPage> pages;
  std::vector<PageBreak> rowBreaks, columnBreaks;
};

// The pages of a sheet; none for a sheet with nothing to print.
PageLayout Paginate(const Worksheet& sheet);

// The area a sheet prints: its print area, else its used range grown to hold its shapes; empty
// when the sheet holds nothing to print.
std::vector<Area> PrintedAreas(const Worksheet& sheet);

// Worksheet.HPageBreaks and VPageBreaks: where the printed pages of the sheet begin, manual and
// automatic, in order.
std::vector<PageBreak> HPageBreaks(const Worksheet& sheet);
std::vector<PageBreak> VPageBreaks(const Worksheet& sheet);

}  // namespace xl

// Sheets drawn as pages: a worksheet's print area (else its used range) cut into pages by its page
// setup (paper, orientation, margins, scale, breaks, titles) and drawn into a PDF with the texts as
// shown, fonts, fills, borders, merged areas, column widths, row heights, pictures, and the headers
// and footers. ExportAsFixedFormat writes the PDF; PrintOut spools the
// pages as one print job of the machine.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/xl/model/page_drawing.h"

namespace print {
class PageCanvas;
struct PrintJob;
}

namespace xl {

struct Area;
class Application;
class ChartSheet;
class PageSetup;
class Range;
class Workbook;
class Worksheet;

inline constexpr int xlTypePDF = 0;

// Draws the sheets one after the other into file; the number of pages. Each page's rows, columns
// and header and footer texts go to pageLines when given, a line a page. Raises HostError when the
// file cannot be written (nothing is left then).
long DrawSheetsToPdf(const std::vector<Worksheet*>& sheets, const std::filesystem::path& file,
                     std::vector<std::string>* pageLines = nullptr);

// The same drawn onto fd, a file open for writing that the caller made and takes away on failure.
long DrawSheetPages(const std::vector<Worksheet*>& sheets, int fd, std::vector<std::string>* pageLines = nullptr);

// Draws a job's pages into a temporary PDF with draw (given the file open for writing; it sets the
// job's pages and page lines), spools them and removes the file; a failure raises HostError and
// leaves no file.
void SpoolDrawn(print::PrintJob job, const std::function<void(int fd, print::PrintJob&)>& draw);

// Worksheet.ExportAsFixedFormat Type:=xlTypePDF. Any other type raises; a failure leaves no file.
void ExportAsFixedFormat(Worksheet& sheet, int type, const std::filesystem::path& file);

// Workbook.ExportAsFixedFormat Type:=xlTypePDF: every visible worksheet, in tab order, each within its
// print area, into one PDF. Any other type raises; a failure leaves no file.
void ExportAsFixedFormat(Workbook& book, int type, const std::filesystem::path& file);

// Workbook.PrintOut (the visible sheets, chart sheets among them, in tab order) and
// Worksheet.PrintOut: one job on the default printer; raises HostError on a machine without printers.
void PrintOut(Workbook& book);
void PrintOut(Worksheet& sheet);
// Worksheet.PrintOut(From, To, Copies): one job of the sheet's pages from..to (From below 1 counts
// from the first page, To past the last stops at the last) in copies copies; To below 1, or From
// past the last page, prints nothing.
void PrintOut(Worksheet& sheet, long from, long to, long copies = 1);
// Range.PrintOut: the range's sheet printed as if the range were its print area.
void PrintOut(const Range& range);
// Chart.PrintOut of a chart sheet: one landscape page, the chart a framed box with its name.
void PrintOut(ChartSheet& chart);

// ActiveSheet.PageSetup as a reader sees it (a worksheet's or a chart sheet's): raises HostError when
// there is no active sheet or
// the active printer's driver cannot serve a page setup ("nodriver" in the printer list).
const PageSetup& ActivePageSetup(const Application& app);

}  // namespace xl

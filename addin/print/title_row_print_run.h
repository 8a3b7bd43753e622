// Printing a sheet with its top and bottom title rows on every printout: a temporary copy of the
// active sheet shows the titles and one page's worth of data rows at a time and is printed (or
// previewed) once per page, with an optional page-number footer that continues the numbering.
#pragma once

#include <optional>

namespace xl {
class Application;
class Worksheet;
}  // namespace xl

namespace qor {

// Page rows and page columns of a sheet as it prints.
struct PageGrid {
  long rows = 0, columns = 0;
};

// What the dialog hands a run: the title and first-page rows, and the footer's place (0 none,
// 1 left, 2 centre, 3 right) and form (with or without the page total).
struct TitleRowSettings {
  double titleBegin = 0;
  long titleEnd = 0;
  long pageBreak = 0;  // the last row of the sheet's first printed page
  double footerBegin = 0;
  long footerEnd = 0;
  int footerPlace = 0;
  bool footerWithTotal = false;
};

// The page grid of the active sheet, found by probing cell (probeRow, 1) and the first cells of
// the last page breaks with "$$$" (the probes write into the sheet they examine). 0 × 0 when the
// sheet prints no page or one page; none, after the message "你选择的单元格不在打印区", when the
// empty probed cell lies outside the printed area. totalPages is the page count the caller read
// before. The window's view, events and screen updating are set back or on at the end.
std::optional<PageGrid> GetPageGrid(xl::Application& app, long probeRow, long totalPages);

// Writes the page-number footer of the sheet for printout `ordinal`: "第 &P+n 页" (with
// "，共 N 页" when asked), n the pages of the printouts before it and N the pages of all the
// run's printouts (the grid's page count while their number is not known, printouts 0); the other
// footers are emptied. Sets totalPages to the grid's page count. Without a grid nothing changes.
void WritePageFooter(xl::Worksheet& sheet, const std::optional<PageGrid>& grid, long ordinal,
                     const TitleRowSettings& settings, long& totalPages, long printouts = 0);

// The run: exactly one of print and preview is set. It works on the copy it makes of the active
// sheet only; when no copy can be made it ends silently with nothing hidden or deleted. A preview
// asks after each page whether to go on, jump to the last page or go back to the sheet.
void PrintWithTitleRows(xl::Application& app, const TitleRowSettings& settings, bool print, bool preview,
                        long& totalPages);

}  // namespace qor

#include "platform/xl/pages/pagination.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/xl/model/page_estimate.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/print_switches.h"
#include "platform/xl/pages/text_overflow.h"

namespace xl {
namespace {

// The smallest scale a fit to pages goes down to, in per cent, as the host's.
constexpr long kSmallestFit = 10;

// One direction of the sheet (rows or columns): the sizes of its items in sheet points (0 when
// hidden), its manual breaks and its print titles.
struct Axis {
  std::vector<double> sizes;  // by item from `first`
  long first = 1;
  const std::vector<long>* breaks = nullptr;  // nullptr: the fit to pages ignores manual breaks
  long titleFirst = 0, titleLast = 0;
  double titleSize = 0;
  double headingSize = 0;  // the headings every page prints before its cells this way

  double Size(long i) const { return sizes[static_cast<std::size_t>(i - first)]; }
  long Last() const { return first + static_cast<long>(sizes.size()) - 1; }
};

// sizes: those of the items from first on; size(i): that of any item (for the titles).
Axis MakeAxis(long first, std::vector<double> sizes, const std::vector<long>& breaks, std::pair<long, long> titles,
              auto size) {
  Axis axis;
  axis.first = first;
  axis.sizes = std::move(sizes);
  axis.breaks = &breaks;
  axis.titleFirst = titles.first, axis.titleLast = titles.second;
  for (long i = titles.first; titles.first > 0 && i <= titles.second; ++i) axis.titleSize += size(i);
  return axis;
}

// Whether the titles are printed above (left of) a page whose body begins at `start`: on every
// page that does not hold them already.
bool RepeatsTitles(const Axis& axis, long start) { return axis.titleFirst > 0 && start > axis.titleLast; }

// Cuts the visible items into bands that fit the room (in sheet points); a band ends before a
// manual break too. A band holds at least one item, however large.
std::vector<PageBand> Cut(const Axis& axis, double room) {
  std::vector<PageBand> bands;
  long start = 0, lastShown = 0;
  double used = 0;
  bool breakPending = false;
  auto nextBreak = axis.breaks ? std::upper_bound(axis.breaks->begin(), axis.breaks->end(), axis.first)
                               : std::vector<long>::const_iterator{};
  for (long i = axis.first; i <= axis.Last(); ++i) {
    if (axis.breaks) {
      for (; nextBreak != axis.breaks->end() && *nextBreak <= i; ++nextBreak) breakPending = breakPending || start != 0;
    }
    const double s = axis.Size(i);
    if (s <= 0) continue;
    if (start == 0) {
      start = i, used = s, lastShown = i;
      breakPending = false;
      continue;
    }
    const double fits = room - axis.headingSize - (RepeatsTitles(axis, start) ? axis.titleSize : 0);
    if (breakPending || used + s > fits + 1e-9) {
      bands.push_back({start, lastShown});
      start = i, used = 0;
      breakPending = false;
    }
    used += s;
    lastShown = i;
  }
  if (start != 0) bands.push_back({start, lastShown});
  return bands;
}

double Total(const Axis& axis) {
  double total = axis.headingSize;
  for (double s : axis.sizes) total += s;
  return total;
}

// The largest whole per cent at which the bands of the axis number at most `pages` (no limit for 0).
long FitPercent(const Axis& axis, double room, long pages, long start) {
  if (pages <= 0) return start;
  const double total = Total(axis);
  long percent = start;
  if (total > 0) percent = std::min(percent, static_cast<long>(std::floor(100 * pages * room / total)));
  percent = std::max(percent, kSmallestFit);
  while (percent > kSmallestFit && static_cast<long>(Cut(axis, room * 100 / percent).size()) > pages) --percent;
  return percent;
}

std::vector<PageBand> WithTitles(const Axis& axis, const PageBand& body) {
  std::vector<PageBand> bands;
  if (RepeatsTitles(axis, body.first)) bands.push_back({axis.titleFirst, axis.titleLast});
  bands.push_back(body);
  return bands;
}

void AddBreaks(std::vector<PageBreak>& out, const std::vector<PageBand>& bands, const std::vector<long>& manual) {
  for (std::size_t i = 1; i < bands.size(); ++i)
    out.push_back({bands[i].first, std::binary_search(manual.begin(), manual.end(), bands[i].first)});
}

}  // namespace

std::vector<Area> PrintedAreas(const Worksheet& sheet) {
  // The used range: cells with values or formats, and the cells under the shapes; something to
  // print once a cell holds a value or formula or a shape is there.
  std::optional<Area> used;
  bool any = false;
  if (Area cells; sheet.Store().Bounds(cells)) {
    used = cells;
    any = sheet.Store().AnyValueIn(cells);
  }
  auto hold = [&](double left, double top, double width, double height) {
    const CellPoint from = CellAtPoint(sheet, left, top);
    const CellPoint to = CellAtPoint(sheet, left + width, top + height);
    Area a{from.row, from.col, to.row, to.col};
    if (used) a = Area{std::min(a.row1, used->row1), std::min(a.col1, used->col1), std::max(a.row2, used->row2),
                       std::max(a.col2, used->col2)};
    used = a;
    any = true;
  };
  for (const auto& shape : sheet.Shapes()) hold(shape->left, shape->top, shape->width, shape->height);
  // Comments printed as the sheet shows them are printed like its shapes.
  if (sheet.PageSetup().PrintComments() == xlPrintInPlace)
    for (const ShownComment& box : ShownComments(sheet)) hold(box.left, box.top, box.width, box.height);
  const std::vector<Area>& set = sheet.PageSetup().PrintAreas();
  if (set.empty()) return any ? std::vector<Area>{WidenedForTexts(sheet, *used)} : std::vector<Area>{};
  // Whole rows or columns print only as far as the sheet is used.
  std::vector<Area> areas;
  for (Area a : set) {
    if (a.IsEntireColumns() || a.IsEntireRows()) {
      Area within;
      if (!any || !Intersect(a, *used, within)) continue;
      a = within;
    }
    areas.push_back(a);
  }
  return areas;
}

PageLayout Paginate(const Worksheet& sheet) {
  const PageSetup& setup = sheet.PageSetup();
  PageLayout layout;
  const PaperPoints paper = PaperSizePoints(setup.PaperSize());
  const bool landscape = setup.Orientation() == xlLandscape;
  layout.paperWidth = landscape ? paper.height : paper.width;
  layout.paperHeight = landscape ? paper.width : paper.height;
  layout.left = setup.LeftMargin(), layout.top = setup.TopMargin();
  layout.roomWidth = std::max(1.0, layout.paperWidth - setup.LeftMargin() - setup.RightMargin());
  layout.roomHeight = std::max(1.0, layout.paperHeight - setup.TopMargin() - setup.BottomMargin());

  const std::vector<Area> areas = PrintedAreas(sheet);
  const bool fit = setup.Zoom() == 0;
  static const std::vector<long> kNoBreaks;
  auto width = [&](long c) { return ColumnWidthPoints(sheet.ColumnWidthOf(c)); };
  auto height = [&](long r) { return sheet.RowHeightOf(r); };
  std::vector<std::pair<Axis, Axis>> axes;
  auto widths = [&](long first, long last) {
    std::vector<double> sizes;
    for (long c = first; c <= last; ++c) sizes.push_back(width(c));
    return sizes;
  };
  for (const Area& a : areas)
    axes.emplace_back(MakeAxis(a.row1, sheet.RowHeightsOf(a.row1, a.row2), fit ? kNoBreaks : setup.RowBreaks(),
                               setup.TitleRows(), height),
                      MakeAxis(a.col1, widths(a.col1, a.col2), fit ? kNoBreaks : setup.ColumnBreaks(),
                               setup.TitleColumns(), width));

  if (setup.PrintHeadings()) {
    // The row numbers take the room of their longest one (that of the last row printed), a digit
    // a character; the column letters a row of the sheet's standard height.
    long lastRow = 1;
    for (const Area& a : areas) lastRow = std::max(lastRow, a.row2);
    layout.headingWidth = ColumnWidthPoints(static_cast<double>(std::to_string(lastRow).size() + 1));
    layout.headingHeight = sheet.StandardHeight();
    for (auto& [rows, cols] : axes) rows.headingSize = layout.headingHeight, cols.headingSize = layout.headingWidth;
  }

  long percent = fit ? 100 : setup.Zoom();
  if (fit)
    for (const auto& [rows, cols] : axes) {
      percent = FitPercent(cols, layout.roomWidth, setup.FitToPagesWide(), percent);
      percent = FitPercent(rows, layout.roomHeight, setup.FitToPagesTall(), percent);
    }
  layout.scale = percent / 100.0;

  long number = setup.FirstPageNumber() == -4105 ? 1 : setup.FirstPageNumber();
  for (const auto& axisPair : axes) {
    const auto& rowAxis = axisPair.first;
    const auto& colAxis = axisPair.second;
    const std::vector<PageBand> rows = Cut(rowAxis, layout.roomHeight / layout.scale);
    const std::vector<PageBand> cols = Cut(colAxis, layout.roomWidth / layout.scale);
    AddBreaks(layout.rowBreaks, rows, setup.RowBreaks());
    AddBreaks(layout.columnBreaks, cols, setup.ColumnBreaks());
    auto add = [&](const PageBand& r, const PageBand& c) {
      PrintedPage page;
      page.number = number++;
      page.bodyRows = r, page.bodyColumns = c;
      page.rows = WithTitles(rowAxis, r);
      page.columns = WithTitles(colAxis, c);
      layout.pages.push_back(std::move(page));
    };
    if (setup.Order() == xlOverThenDown) {
      for (const PageBand& r : rows)
        for (const PageBand& c : cols) add(r, c);
    } else {
      for (const PageBand& c : cols)
        for (const PageBand& r : rows) add(r, c);
    }
  }
  return layout;
}

std::vector<PageBreak> HPageBreaks(const Worksheet& sheet) { return Paginate(sheet).rowBreaks; }
std::vector<PageBreak> VPageBreaks(const Worksheet& sheet) { return Paginate(sheet).columnBreaks; }

long EstimatePageCount(const Worksheet& sheet) { return static_cast<long>(Paginate(sheet).pages.size()); }

}  // namespace xl

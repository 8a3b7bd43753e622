/*
 * Turns worksheets into a paged PDF, either at a path the caller names or as a temporary file
 * passed to the print spool. Both routes end in DrawSheetsToPdf, which owns the canvas, while
 * PageDrawer adds pages to it sheet by sheet. For a sheet, the printed area is found first, then
 * cut into column and row bands, and a pair of bands makes one page. Drawing goes to a side file
 * that takes the final name only after the canvas is finished. Failures reach callers as
 * HostError.
 */
#include "platform/xl/fixed_format.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <system_error>

#include "platform/print/page_canvas.h"
#include "platform/print/spool.h"
#include "platform/xl/address.h"
#include "platform/xl/host_error.h"
#include "platform/xl/page_estimate.h"
#include "platform/xl/picture.h"
#include "platform/xl/range.h"
#include "platform/xl/workbook.h"
#include "platform/xl/worksheet.h"

namespace xl {
namespace fs = std::filesystem;
namespace {

// Both the canvas size and the room for the bands come from this one geometry, so what the bands
// allow on a page matches the paper it is drawn on.
const PageGeometry kPage{};

// The area a sheet prints: its Print_Area name, else the used range; false when it is empty.
bool PrintedArea(const Worksheet& sheet, Area& area) {
  if (const Workbook* book = sheet.Parent()) {
    for (const DefinedName& n : book->Names()) {
      if (n.localSheet != sheet.Index() || (n.name != "Print_Area" && n.name != "_xlnm.Print_Area")) continue;
      std::string ref = n.refersTo;
      // The reference is cut down to its cell part: "=Data!$A$1:$D$20" becomes "$A$1:$D$20".
      // Searching for the last "!" copes with a sheet name that contains one itself.
      if (!ref.empty() && ref[0] == '=') ref.erase(0, 1);
      if (const auto bang = ref.rfind('!'); bang != std::string::npos) ref.erase(0, bang + 1);
      // A reference that Range rejects with an exception is passed over: the loop tries the next
      // name, and the used range serves if none works.
      try {
        const Range r = const_cast<Worksheet&>(sheet).Range(ref);
        area = Area{r.Row(), r.Column(), r.Row() + r.Rows().Count() - 1, r.Column() + r.Columns().Count() - 1};
        return true;
      } catch (const std::exception&) {
      }
    }
  }
  Area used;
  if (!sheet.Store().Bounds(used)) return false;
  area = used;
  // Shapes may reach past the last used cell, so the area grows down and right to the cell under
  // their bottom right corner. A print area returns earlier and is not widened.
  for (const auto& shape : sheet.Shapes()) {
    const CellPoint end = CellAtPoint(sheet, shape->left + shape->width, shape->top + shape->height);
    area.row2 = std::max(area.row2, end.row);
    area.col2 = std::max(area.col2, end.col);
  }
  return true;
}

// Bands of rows or columns that fit the printable length, as [first, last] pairs.
template <class Size>
std::vector<std::pair<long, long>> Bands(long first, long last, double room, Size size) {
  std::vector<std::pair<long, long>> bands;
  long start = first;
  double used = 0;
  for (long i = first; i <= last; ++i) {
    const double s = size(i);
    // With room 100 and sizes 40, 40, 40, 150 the bands are [1,2], [3,3], [4,4]. The test i >
    // start gives an oversized row or column a band of its own; without it an empty band ending
    // before its start would be pushed.
    if (used + s > room && i > start) {
      bands.push_back({start, i - 1});
      start = i, used = 0;
    }
    used += s;
  }
  bands.push_back({start, last});
  return bands;
}

class PageDrawer {
 public:
  explicit PageDrawer(print::PageCanvas& canvas) : canvas_(canvas) {}

  long DrawSheet(Worksheet& sheet) {
    Area area;
    if (!PrintedArea(sheet, area)) return 0;
    const double roomX = kPage.paperWidth - kPage.leftMargin - kPage.rightMargin;
    const double roomY = kPage.paperHeight - kPage.topMargin - kPage.bottomMargin;
    auto width = [&](long c) { return ColumnWidthPoints(sheet.ColumnWidthOf(c)); };
    auto height = [&](long r) { return sheet.RowHeightOf(r); };
    long pages = 0;
    // Columns are the outer loop, so pages run down all the rows of one column band before moving
    // right to the next.
    for (const auto& cols : Bands(area.col1, area.col2, roomX, width))
      for (const auto& rows : Bands(area.row1, area.row2, roomY, height)) {
        DrawPage(sheet, rows, cols);
        canvas_.EndPage();
        ++pages;
      }
    return pages;
  }

 private:
  void DrawPage(Worksheet& sheet, std::pair<long, long> rows, std::pair<long, long> cols) {
    // Added to a sheet position, the origin gives a page position. With a margin of 50 and a first
    // column starting at 300, a picture at 320 lands at 50 - 300 + 320 = 70.
    const double originX = kPage.leftMargin - ColumnLeftPoints(sheet, cols.first);
    const double originY = kPage.topMargin - RowTopPoints(sheet, rows.first);
    // These hold the cell edges, one more than there are columns or rows, so x(c + 1) and y(r + 1)
    // stay in range for the last cell of the band.
    std::vector<double> xs{kPage.leftMargin}, ys{kPage.topMargin};
    for (long c = cols.first; c <= cols.second; ++c) xs.push_back(xs.back() + ColumnWidthPoints(sheet.ColumnWidthOf(c)));
    for (long r = rows.first; r <= rows.second; ++r) ys.push_back(ys.back() + sheet.RowHeightOf(r));
    auto x = [&](long c) { return xs[static_cast<std::size_t>(c - cols.first)]; };
    auto y = [&](long r) { return ys[static_cast<std::size_t>(r - rows.first)]; };
    const double right = xs.back(), bottom = ys.back();

    for (long r = rows.first; r <= rows.second; ++r)
      for (long c = cols.first; c <= cols.second; ++c) {
        const CellStyle& style = sheet.EffectiveFormat(r, c);
        double x1 = x(c), y1 = y(r), x2 = x(c + 1), y2 = y(r + 1);
        if (auto merge = sheet.MergedAreaAt(r, c)) {
          // Only the top left cell of a merge draws, using the box of the whole merge; the other
          // cells would paint over it. The box is cut at the last edge of this page.
          if (merge->row1 != r || merge->col1 != c) continue;
          x2 = std::min(right, x1 + ColumnLeftPoints(sheet, merge->col2 + 1) - ColumnLeftPoints(sheet, c));
          y2 = std::min(bottom, y1 + RowTopPoints(sheet, merge->row2 + 1) - RowTopPoints(sheet, r));
        }
        // Rows or columns of no size leave nothing to draw.
        if (x2 <= x1 || y2 <= y1) continue;
        if (style.fill.pattern != xlPatternNone) {
          canvas_.Fill(x1, y1, x2 - x1, y2 - y1, print::VbColour(style.fill.color));
        }
        DrawBorders(style, x1, y1, x2, y2);
        const Range cell = sheet.Cells(r, c);
        const std::string text = cell.Text();
        if (!text.empty()) DrawText(text, style, cell.Value().IsString(), x1, y1, x2, y2);
      }
    // Pictures come after the cells and so lie over them. Each page tries every picture, and the
    // clip keeps just the part that belongs there.
    for (const auto& shape : sheet.Shapes())
      if (const auto* picture = dynamic_cast<const Picture*>(shape.get()))
        DrawPicture(*picture, originX, originY, kPage.leftMargin, kPage.topMargin, right, bottom);
  }

  void DrawBorders(const CellStyle& style, double x1, double y1, double x2, double y2) {
    // Indexed by the border constants, so the order here must stay left, top, right, bottom to
    // match them.
    const double edges[4][4] = {{x1, y1, x1, y2}, {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y2, x2, y2}};
    for (int e = kBorderLeft; e <= kBorderBottom; ++e) {
      const BorderLine& line = style.borders[e];
      if (line.lineStyle == xlLineStyleNone) continue;
      canvas_.Line(edges[e][0], edges[e][1], edges[e][2], edges[e][3],
                   line.weight == xlThick ? 2.0 : line.weight == xlMedium ? 1.25 : 0.5, print::VbColour(line.color));
    }
  }

  void DrawText(const std::string& text, const CellStyle& style, bool isText, double x1, double y1, double x2, double y2) {
    print::TextStyle look;
    look.face = style.font.name;
    look.size = style.font.size;
    look.bold = style.font.bold;
    look.italic = style.font.italic;
    look.wrap = style.wrapText;
    look.colour = print::VbColour(style.font.color);
    // General alignment depends on the value: strings go left, anything else goes right.
    const int horizontal = style.horizontal == xlGeneral ? (isText ? xlLeft : xlRight) : style.horizontal;
    look.align = horizontal == xlCenter || horizontal == xlCenterAcrossSelection ? print::Align::Center
                 : horizontal == xlRight                                       ? print::Align::Right
                                                                               : print::Align::Left;
    const print::VerticalAlign vertical = style.vertical == xlCenter ? print::VerticalAlign::Center
                                          : style.vertical == xlTop  ? print::VerticalAlign::Top
                                                                     : print::VerticalAlign::Bottom;
    canvas_.TextInBox(text, look, x1, y1, x2 - x1, y2 - y1, vertical, 2);
  }

  void DrawPicture(const Picture& picture, double originX, double originY, double left, double top, double right,
                   double bottom) {
    if (picture.bytes.empty() || picture.width <= 0 || picture.height <= 0) return;
    canvas_.PushClip(left, top, right - left, bottom - top);
    canvas_.Picture(picture.bytes, originX + picture.left, originY + picture.top, picture.width, picture.height);
    canvas_.PopClip();
  }

  print::PageCanvas& canvas_;
};

}  // namespace

long DrawSheetsToPdf(const std::vector<Worksheet*>& sheets, const fs::path& file) {
  // For "out/report.pdf" this is "out/.report.pdf.part". Sharing the folder keeps the rename
  // within one file system, and an earlier file at the target stays whole until then.
  const fs::path aside = file.parent_path() / ("." + file.filename().string() + ".part");
  long pages = 0;
  std::error_code ec;
  try {
    print::PageCanvas canvas(aside, kPage.paperWidth, kPage.paperHeight);
    {
      PageDrawer drawer(canvas);
      for (Worksheet* sheet : sheets) pages += drawer.DrawSheet(*sheet);
    }
    if (pages == 0) canvas.EndPage();  // an empty sheet prints one empty page
    canvas.Finish();
  } catch (const HostError&) {
    throw;
  } catch (const std::runtime_error&) {  // the file could not be written
    throw HostError("文档未保存。");
  }
  fs::rename(aside, file, ec);
  if (ec) {
    fs::remove(aside, ec);
    throw HostError("文档未保存。");
  }
  // Counts the blank page added above when no sheet had anything to print.
  return std::max(pages, 1L);
}

void ExportAsFixedFormat(Worksheet& sheet, int type, const fs::path& file) {
  if (type != xlTypePDF) throw HostError("无效的参数");
  DrawSheetsToPdf({&sheet}, file);
}

void ExportAsFixedFormat(Workbook& book, int type, const fs::path& file) {
  if (type != xlTypePDF) throw HostError("无效的参数");
  std::vector<Worksheet*> sheets;
  for (const auto& ws : book.Worksheets())
    if (ws->Visible() == xlSheetVisible) sheets.push_back(ws.get());
  // Without this check an empty list would still produce a file with one blank page.
  if (sheets.empty()) throw HostError("文档未保存。");
  DrawSheetsToPdf(sheets, file);
}

namespace {

void Spool(const std::vector<Worksheet*>& sheets, const std::string& kind, const std::string& source,
           const std::string& what) {
  // The process number keeps programs printing at the same time from sharing a file.
  const fs::path drawn = fs::temp_directory_path() / ("qor-print-" + std::to_string(::getpid()) + ".pdf");
  print::PrintJob job;
  job.kind = kind, job.source = source, job.what = what;
  try {
    // The page count is known only after drawing, so the job is completed here before it is
    // spooled.
    job.pages = DrawSheetsToPdf(sheets, drawn);
    print::SpoolPrintJob(job, drawn);
  } catch (const std::exception& e) {
    std::error_code ec;
    // The error code form does not throw on a file system error, so a failed removal cannot hide
    // the error being reported.
    fs::remove(drawn, ec);
    throw HostError(e.what());
  }
  std::error_code ec;
  // The drawing goes away as soon as the spool call returns, so that call must be done with the
  // file by then.
  fs::remove(drawn, ec);
}

}  // namespace

void PrintOut(Workbook& book) {
  std::vector<Worksheet*> sheets;
  std::string what;
  for (const auto& ws : book.Worksheets()) {
    sheets.push_back(ws.get());
    what += (what.empty() ? "" : ",") + ws->Name();
  }
  Spool(sheets, "workbook", book.FullName(), what);
}

void PrintOut(Worksheet& sheet) {
  // A sheet outside any workbook gives its own name as the source.
  Spool({&sheet}, "sheet", sheet.Parent() ? sheet.Parent()->FullName() : sheet.Name(), sheet.Name());
}

}  // namespace xl

#include "platform/xl/pages/fixed_format.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/print/page_canvas.h"
#include "platform/print/printers.h"
#include "platform/print/spool.h"
#include "platform/system/file_beside.h"
#include "platform/system/files.h"
#include "platform/system/temporary_file.h"
#include "platform/system/vbtime.h"
#include "platform/vb/dates.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/date_system.h"
#include "platform/xl/model/format_conditions.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/number_format.h"
#include "platform/xl/model/number_in_cell.h"
#include "platform/xl/model/page_estimate.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "platform/xl/pages/pagination.h"
#include "platform/xl/pages/print_switches.h"
#include "platform/xl/pages/text_overflow.h"
#include "platform/xl/pages/turned_text.h"

namespace xl {
namespace fs = std::filesystem;
namespace {

// "1:2,10:40" for rows, "A:B,D:F" for columns.
std::string BandsText(const std::vector<PageBand>& bands, bool columns) {
  std::string text;
  for (const PageBand& b : bands) {
    text += text.empty() ? "" : ",";
    text += columns ? ColumnLetters(b.first) + ":" + ColumnLetters(b.last)
                    : std::to_string(b.first) + ":" + std::to_string(b.last);
  }
  return text;
}

// A header or footer text as one field of a line: no tabs or line breaks in it.
std::string Field(std::string text) {
  for (char& ch : text)
    if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
  return text;
}

// The upright lines of a block's grid that a text runs across, as (line, row) indexes into its
// column and row edges.
using GridGaps = std::vector<std::pair<std::size_t, std::size_t>>;

class PageDrawer {
  // How a cell's text is drawn: its font, its colour and where it stands in the cell.
  struct CellText {
    print::TextStyle style;
    print::VerticalAlign vertical = print::VerticalAlign::Bottom;
    TextTurn turn;  // turned or stacked: drawn within its cell
  };
  static constexpr double kTextPadding = kCellTextPadding;

  // A cell as it is drawn.
  struct DrawnCell {
    StyleId style;  // looked up again when drawn: reading a cell's text may add formats to the table
    double x1, y1, x2, y2;
    std::string text;
    CellText look;
    double textLeft, textRight;  // where the text may be drawn: its cell and the cells it runs over
    long fill = xlNone;          // the fill colour it shows, its conditional formats' or its own
    // Its style with what its conditional formats give it (font, edges, number format), where they
    // give anything.
    std::shared_ptr<const CellStyle> shownStyle = nullptr;
  };

 public:
  explicit PageDrawer(print::PageCanvas& canvas) : canvas_(canvas) {}

  // Draws the pages of a sheet as its page setup lays them out, those from..to of them (counted
  // from 1); a line describing each page drawn (its rows, columns and header and footer texts)
  // goes to pageLines when given. The number of pages drawn.
  long DrawSheet(Worksheet& sheet, std::vector<std::string>* pageLines, long from = 1, long to = LONG_MAX) {
    const PageLayout layout = Paginate(sheet);
    const PageSetup& setup = sheet.PageSetup();
    switches_ = {setup.PrintErrors(), setup.PrintComments()};
    const std::vector<CommentPage> commentPages =
        switches_.comments == xlPrintSheetEnd ? CommentPages(canvas_, sheet, layout) : std::vector<CommentPage>{};
    // Texts run on into a page from the printed columns beside it.
    incomingColumns_ = {0, -1};
    for (const Area& a : PrintedAreas(sheet))
      incomingColumns_ = incomingColumns_.first == 0 ? std::pair{a.col1, a.col2}
                                                     : std::pair{std::min(incomingColumns_.first, a.col1),
                                                                 std::max(incomingColumns_.second, a.col2)};
    HeaderFooterContext context;
    context.pages = static_cast<long>(layout.pages.size() + commentPages.size());
    const double now = vb::Now().AsDateSerial();
    context.date = vb::ShortDateText(now), context.time = vb::ShortTimeText(now);
    context.sheetName = sheet.Name();
    if (const Workbook* book = sheet.Parent()) context.fileName = book->Name(), context.folder = book->Path();
    long ordinal = 0, drawn = 0;
    for (const PrintedPage& page : layout.pages) {
      if (ordinal + 1 < from || ordinal + 1 > to) {
        ++ordinal;
        continue;
      }
      ++drawn;
      canvas_.SetPageSize(layout.paperWidth, layout.paperHeight);
      DrawCells(sheet, layout, page);
      context.page = page.number;
      const PageHeaderFooter& texts = setup.HeaderFooterOfPage(++ordinal);
      const HeaderFooterTexts header = Expand(texts.header, context), footer = Expand(texts.footer, context);
      DrawHeaderFooter(sheet, layout, header, footer);
      canvas_.EndPage();
      if (pageLines)
        pageLines->push_back("page\t" + std::to_string(page.number) + "\trows\t" + BandsText(page.rows, false) +
                             "\tcolumns\t" + BandsText(page.columns, true) + "\theader\t" + Field(header.left) +
                             "\t" + Field(header.center) + "\t" + Field(header.right) + "\tfooter\t" +
                             Field(footer.left) + "\t" + Field(footer.center) + "\t" + Field(footer.right));
    }
    // The comments at the end: pages of their own, numbered on, with the sheet's headers and footers.
    long number = !layout.pages.empty()                ? layout.pages.back().number
                  : setup.FirstPageNumber() == xlAutomatic ? 0
                                                           : setup.FirstPageNumber() - 1;
    for (const CommentPage& page : commentPages) {
      ++number;
      if (ordinal + 1 < from || ordinal + 1 > to) {
        ++ordinal;
        continue;
      }
      ++drawn;
      canvas_.SetPageSize(layout.paperWidth, layout.paperHeight);
      DrawCommentPage(canvas_, sheet, layout, page);
      context.page = number;
      const PageHeaderFooter& texts = setup.HeaderFooterOfPage(++ordinal);
      const HeaderFooterTexts header = Expand(texts.header, context), footer = Expand(texts.footer, context);
      DrawHeaderFooter(sheet, layout, header, footer);
      canvas_.EndPage();
      if (pageLines) {
        std::string cells;
        for (const PrintedComment& comment : page) cells += (cells.empty() ? "" : ",") + comment.cell;
        pageLines->push_back("page\t" + std::to_string(number) + "\tcomments\t" + cells + "\theader\t" +
                             Field(header.left) + "\t" + Field(header.center) + "\t" + Field(header.right) +
                             "\tfooter\t" + Field(footer.left) + "\t" + Field(footer.center) + "\t" +
                             Field(footer.right));
      }
    }
    return drawn;
  }

 private:
  static HeaderFooterTexts Expand(const HeaderFooterTexts& texts, const HeaderFooterContext& context) {
    return {ExpandHeaderFooter(texts.left, context), ExpandHeaderFooter(texts.center, context),
            ExpandHeaderFooter(texts.right, context)};
  }

  // The page's title and body blocks at the margins (centred when the setup says so), scaled.
  void DrawCells(Worksheet& sheet, const PageLayout& layout, const PrintedPage& page) {
    auto length = [](const std::vector<PageBand>& bands, auto size) {
      double total = 0;
      for (const PageBand& b : bands)
        for (long i = b.first; i <= b.last; ++i) total += size(i);
      return total;
    };
    auto width = [&](long c) { return ColumnWidthPoints(sheet.ColumnWidthOf(c)); };
    auto height = [&](long r) { return sheet.RowHeightOf(r); };
    auto rowsHeight = [&](const PageBand& b) {
      double total = 0;
      for (double h : sheet.RowHeightsOf(b.first, b.last)) total += h;
      return total;
    };
    const PageSetup& setup = sheet.PageSetup();
    // A sheet set right to left prints from the right margin leftwards (a centred block stays where
    // it is), mirrored across the room between the margins, each text in its mirrored cell.
    const bool rightToLeft = sheet.View().displayRightToLeft;
    if (rightToLeft) canvas_.PushMirror(2 * layout.left + layout.roomWidth);
    double x0 = layout.left, y0 = layout.top;
    if (setup.CenterHorizontally())
      x0 += std::max(0.0, (layout.roomWidth - (layout.headingWidth + length(page.columns, width)) * layout.scale) / 2);
    if (setup.CenterVertically())
      y0 += std::max(0.0, (layout.roomHeight - (layout.headingHeight + length(page.rows, height)) * layout.scale) / 2);
    canvas_.PushTransform(x0, y0, layout.scale);
    if (setup.PrintHeadings()) DrawHeadings(canvas_, sheet, layout, page);
    double top = layout.headingHeight;
    for (const PageBand& rows : page.rows) {
      double left = layout.headingWidth;
      for (const PageBand& cols : page.columns) {
        DrawBlock(sheet, {rows.first, rows.last}, {cols.first, cols.last}, left, top, sheet.PageSetup().PrintGridlines());
        left += length({cols}, width);
      }
      top += rowsHeight(rows);
    }
    canvas_.PopTransform();
    if (rightToLeft) canvas_.PopMirror();
  }

  // A cell's style with what its conditional formats give it.
  static std::shared_ptr<const CellStyle> WithConditions(const CellStyle& own, const ConditionFormat& given) {
    auto style = std::make_shared<CellStyle>(own);
    if (given.fontColor) style->font.color = *given.fontColor;
    if (given.bold) style->font.bold = *given.bold;
    if (given.italic) style->font.italic = *given.italic;
    for (int e = kBorderLeft; e <= kBorderBottom; ++e)
      if (given.borders[e]) style->borders[e] = *given.borders[e];
    if (given.numberFormat) style->numberFormat = *given.numberFormat;
    return style;
  }

  // The text a cell holding an error prints, as the page setup says.
  std::string ErrorAsPrinted(std::string shown) const {
    switch (switches_.errors) {
      case xlPrintErrorsBlank: return "";
      case xlPrintErrorsDash: return "--";
      case xlPrintErrorsNA: return "#N/A";
      default: return shown;
    }
  }

  // Header texts hang from the header margin, footer texts stand on the footer margin, between the
  // left and right margins.
  void DrawHeaderFooter(Worksheet& sheet, const PageLayout& layout, const HeaderFooterTexts& header,
                        const HeaderFooterTexts& footer) {
    const PageSetup& setup = sheet.PageSetup();
    CellStyle style = sheet.Styles().Get(kDefaultStyle);
    style.wrapText = false;
    const double x1 = setup.LeftMargin(), x2 = layout.paperWidth - setup.RightMargin();
    const double headerTop = setup.HeaderMargin(), footerBottom = layout.paperHeight - setup.FooterMargin();
    const std::pair<const std::string*, int> parts[3][2] = {{{&header.left, xlLeft}, {&footer.left, xlLeft}},
                                                            {{&header.center, xlCenter}, {&footer.center, xlCenter}},
                                                            {{&header.right, xlRight}, {&footer.right, xlRight}}};
    for (const auto& part : parts) {
      style.horizontal = part[0].second;
      style.vertical = xlTop;
      if (!part[0].first->empty()) DrawText(*part[0].first, style, true, x1, headerTop, x2, layout.paperHeight / 2);
      style.vertical = xlBottom;
      if (!part[1].first->empty()) DrawText(*part[1].first, style, true, x1, layout.paperHeight / 2, x2, footerBottom);
    }
  }

  // The cells of rows × cols with their top left at (left, top), in sheet points: the grid, then
  // every fill, then borders and texts, so that a text running on over the cells beside it is
  // neither covered by their fills nor crossed by the grid.
  void DrawBlock(Worksheet& sheet, std::pair<long, long> rows, std::pair<long, long> cols, double left, double top,
                 bool gridlines) {
    const double originX = left - ColumnLeftPoints(sheet, cols.first);
    const double originY = top - RowTopPoints(sheet, rows.first);
    std::vector<double> xs{left}, ys{top};
    for (long c = cols.first; c <= cols.second; ++c) xs.push_back(xs.back() + ColumnWidthPoints(sheet.ColumnWidthOf(c)));
    for (double h : sheet.RowHeightsOf(rows.first, rows.second)) ys.push_back(ys.back() + h);
    auto x = [&](long c) { return xs[static_cast<std::size_t>(c - cols.first)]; };
    auto y = [&](long r) { return ys[static_cast<std::size_t>(r - rows.first)]; };
    const double right = xs.back(), bottom = ys.back();

    std::vector<DrawnCell> cells;
    GridGaps gaps;  // the grid's upright lines a text runs across: (line, row) indexes into xs and ys
    // Without merged areas a hidden row or column has nothing to draw; with them, the first cell of
    // an area can lie there and still show over the rows and columns it spans.
    const bool merges = !sheet.MergedAreas().empty();
    const bool conditions = !sheet.FormatConditionRules().empty();
    for (long r = rows.first; r <= rows.second; ++r) {
      if (!merges && y(r + 1) <= y(r)) continue;
      for (long c = cols.first; c <= cols.second; ++c) {
        if (!merges && x(c + 1) <= x(c)) continue;
        const StyleId styleId = sheet.EffectiveStyle(r, c);
        double x1 = x(c), y1 = y(r), x2 = x(c + 1), y2 = y(r + 1);
        const std::optional<Area> merge = sheet.MergedAreaAt(r, c);
        if (merge) {
          if (merge->row1 != r || merge->col1 != c) continue;
          x2 = std::min(right, x1 + ColumnLeftPoints(sheet, merge->col2 + 1) - ColumnLeftPoints(sheet, c));
          y2 = std::min(bottom, y1 + RowTopPoints(sheet, merge->row2 + 1) - RowTopPoints(sheet, r));
        }
        if (x2 <= x1 || y2 <= y1) continue;
        const Range cell = sheet.Cells(r, c);
        std::string text = cell.Text();
        const vb::Variant value = text.empty() ? vb::Variant() : cell.Value();
        const ShownConditions shown = conditions ? ConditionsShownAt(sheet, r, c) : ShownConditions{};
        if (shown.format.numberFormat && !value.IsError())
          text = FormatCellText(sheet.Store().Value(r, c), *shown.format.numberFormat, Uses1904Dates(sheet));
        if (value.IsError()) text = ErrorAsPrinted(std::move(text));
        const bool isText = !text.empty() && value.IsString();
        std::shared_ptr<const CellStyle> shownStyle =
            shown.format.Empty() ? nullptr : WithConditions(sheet.Styles().Get(styleId), shown.format);
        const CellStyle& style = shownStyle ? *shownStyle : sheet.Styles().Get(styleId);
        DrawnCell drawn{styleId, x1, y1, x2, y2, std::move(text), {}, x1, x2};
        drawn.shownStyle = std::move(shownStyle);
        if (!drawn.text.empty()) {
          drawn.look = TextLook(style, isText);
          if (style.shrinkToFit && !style.wrapText) ShrinkToFit(drawn.text, drawn.look, x2 - x1, y2 - y1);
          else if (value.IsNumber() || value.IsDate())
            drawn.text = NumberInCell(drawn.text, value, style.numberFormat, drawn.look, x2 - x1, y2 - y1);
          const TextReach reach = Reach(sheet, r, c, cols, xs, drawn.text, drawn.look,
                                        OverflowSidesOf(style, isText, merge.has_value()), x1, x2);
          if (reach.first < c) drawn.textLeft = x(reach.first);
          if (reach.last > c) drawn.textRight = x(reach.last + 1);
          for (long line = reach.first + 1; line <= reach.last; ++line)
            gaps.emplace_back(static_cast<std::size_t>(line - cols.first), static_cast<std::size_t>(r - rows.first));
        }
        drawn.fill = shown.fill                            ? *shown.fill
                     : style.fill.pattern != xlPatternNone ? style.fill.color
                                                           : xlNone;
        if (drawn.fill == xlNone && drawn.text.empty() && !HasBorders(style)) continue;
        cells.push_back(std::move(drawn));
      }
    }
    // Texts of cells beside the block (on the pages beside it) that run on into it.
    std::vector<DrawnCell> incoming;
    for (long r = rows.first; r <= rows.second && incomingColumns_.first > 0; ++r) {
      if (y(r + 1) <= y(r)) continue;
      for (const bool fromLeft : {true, false}) {
        std::optional<DrawnCell> text = IncomingText(sheet, r, cols, fromLeft, originX, xs);
        if (!text) continue;
        const long first = CellAtX(xs, cols, text->textLeft), last = CellAtX(xs, cols, text->textRight - 0.01);
        for (long line = first + 1; line <= last; ++line)
          gaps.emplace_back(static_cast<std::size_t>(line - cols.first), static_cast<std::size_t>(r - rows.first));
        text->y1 = y(r), text->y2 = y(r + 1);
        incoming.push_back(std::move(*text));
      }
    }
    if (gridlines) DrawGridlines(xs, ys, std::move(gaps));
    for (const DrawnCell& d : cells)
      if (d.fill != xlNone) canvas_.Fill(d.x1, d.y1, d.x2 - d.x1, d.y2 - d.y1, print::VbColour(d.fill));
    for (const DrawnCell& d : cells) {
      DrawBorders(d.shownStyle ? *d.shownStyle : sheet.Styles().Get(d.style), d.x1, d.y1, d.x2, d.y2);
      if (!d.text.empty()) DrawCellText(d.text, d.look, d.x1, d.y1, d.x2, d.y2, d.textLeft, d.textRight);
    }
    for (const DrawnCell& d : incoming) DrawCellText(d.text, d.look, d.x1, d.y1, d.x2, d.y2, d.textLeft, d.textRight);
    for (const auto& shape : sheet.Shapes())
      if (const auto* picture = dynamic_cast<const Picture*>(shape.get()))
        DrawPicture(*picture, originX, originY, left, top, right, bottom);
    if (switches_.comments == xlPrintInPlace)
      DrawShownComments(canvas_, sheet, originX, originY, left, top, right, bottom);
  }

  // The column of the block whose cell holds x (a point within the block).
  static long CellAtX(const std::vector<double>& xs, std::pair<long, long> cols, double x) {
    const auto after = std::upper_bound(xs.begin(), xs.end(), x);
    const long index = std::clamp(static_cast<long>(after - xs.begin()) - 1, 0L, cols.second - cols.first);
    return cols.first + index;
  }

  // The text of the nearest cell left (fromLeft) or right of the block in row that runs on over the
  // empty cells between it and the block into the block: its cell's box (outside the block) and the
  // part of the block it reaches; none when no text reaches the block.
  std::optional<DrawnCell> IncomingText(Worksheet& sheet, long row, std::pair<long, long> cols, bool fromLeft,
                                        double originX, const std::vector<double>& xs) {
    const long edge = fromLeft ? cols.first : cols.second;
    if (!LetsTextOver(sheet, row, edge)) return std::nullopt;
    const long col = fromLeft ? ValueColumnBefore(sheet, row, cols.first) : ValueColumnAfter(sheet, row, cols.second);
    if (col < incomingColumns_.first || col > incomingColumns_.second || sheet.MergedAreaAt(row, col))
      return std::nullopt;
    const Range cell = sheet.Cells(row, col);
    if (!cell.Value().IsString()) return std::nullopt;
    const StyleId styleId = sheet.EffectiveStyle(row, col);
    const CellStyle& style = sheet.Styles().Get(styleId);
    const OverflowSides sides = OverflowSidesOf(style, true, false);
    if (fromLeft ? !sides.right : !sides.left) return std::nullopt;
    DrawnCell drawn{styleId, originX + ColumnLeftPoints(sheet, col), 0, originX + ColumnLeftPoints(sheet, col + 1), 0,
                    cell.Text(), TextLook(style, true), 0, 0};
    if (drawn.text.empty()) return std::nullopt;
    print::TextStyle measured = drawn.look.style;
    measured.align = print::Align::Left;
    const double width = canvas_.Measure(drawn.text, measured, -1).width;
    double inkLeft = drawn.x1 + kTextPadding;
    if (measured.align != drawn.look.style.align)
      inkLeft = drawn.look.style.align == print::Align::Right ? drawn.x2 - kTextPadding - width
                                                                : (drawn.x1 + drawn.x2 - width) / 2;
    const double inkRight = inkLeft + width;
    const double left = xs.front(), right = xs.back();
    if (fromLeft ? inkRight <= left : inkLeft >= right) return std::nullopt;
    // The empty cells between the text's cell and the block let it on.
    for (long c = fromLeft ? col + 1 : cols.second + 1; c < (fromLeft ? cols.first : col); ++c)
      if (!LetsTextOver(sheet, row, c)) return std::nullopt;
    const TextReach reach =
        ReachOfText(sheet, row, fromLeft ? cols.first : cols.second, cols, xs, {!fromLeft, fromLeft}, inkLeft, inkRight);
    drawn.textLeft = fromLeft ? left : xs[static_cast<std::size_t>(reach.first - cols.first)];
    drawn.textRight = fromLeft ? xs[static_cast<std::size_t>(reach.last + 1 - cols.first)] : right;
    return drawn;
  }

  // The sheet's grid, light grey, where the page setup prints it; an upright line leaves out the
  // rows where a text runs across it.
  void DrawGridlines(const std::vector<double>& xs, const std::vector<double>& ys, GridGaps gaps) {
    const print::Colour grey{0.75, 0.75, 0.75};
    std::sort(gaps.begin(), gaps.end());
    auto gap = gaps.begin();
    for (std::size_t line = 0; line < xs.size(); ++line) {
      std::size_t from = 0;  // the row where the stretch of line being drawn begins
      for (; gap != gaps.end() && gap->first == line; ++gap) {
        if (gap->second > from) canvas_.Line(xs[line], ys[from], xs[line], ys[gap->second], 0.25, grey);
        from = std::max(from, gap->second + 1);
      }
      if (from + 1 < ys.size()) canvas_.Line(xs[line], ys[from], xs[line], ys.back(), 0.25, grey);
    }
    for (double gy : ys) canvas_.Line(xs.front(), gy, xs.back(), gy, 0.25, grey);
  }

  static bool HasBorders(const CellStyle& style) {
    for (int e = kBorderLeft; e <= kBorderBottom; ++e)
      if (style.borders[e].lineStyle != xlLineStyleNone) return true;
    return false;
  }

  void DrawBorders(const CellStyle& style, double x1, double y1, double x2, double y2) {
    const double edges[4][4] = {{x1, y1, x1, y2}, {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y2, x2, y2}};
    for (int e = kBorderLeft; e <= kBorderBottom; ++e) {
      const BorderLine& line = style.borders[e];
      if (line.lineStyle == xlLineStyleNone) continue;
      canvas_.Line(edges[e][0], edges[e][1], edges[e][2], edges[e][3],
                   line.weight == xlThick ? 2.0 : line.weight == xlMedium ? 1.25 : 0.5, print::VbColour(line.color));
    }
  }

  static CellText TextLook(const CellStyle& style, bool isText) {
    CellText look;
    look.style = CellTextStyle(style, isText);
    look.vertical = style.vertical == xlCenter ? print::VerticalAlign::Center
                    : style.vertical == xlTop  ? print::VerticalAlign::Top
                                               : print::VerticalAlign::Bottom;
    look.turn = TextTurnOf(style);
    return look;
  }

  // Shrink to fit: a text longer than its cell gives it room (along its turn) is drawn in a font
  // small enough for it to show whole within the cell, as the spreadsheet draws it.
  void ShrinkToFit(const std::string& text, CellText& look, double cellWidth, double cellHeight) {
    const double room = RoomAlong(look.turn, cellWidth, cellHeight, kTextPadding);
    if (room <= 0) return;
    print::TextStyle measured = look.style;
    // Twice at most: a text's width follows its size closely, not exactly.
    for (int pass = 0; pass < 2; ++pass) {
      const double length = LengthAlong(canvas_, text, measured, look.turn);
      if (length <= room) break;
      measured.size *= room / length;
    }
    look.style.size = measured.size;
  }

  // A number as it shows in a cell of width × height: its text when that fits (along its turn: a
  // number turned upright is measured against the cell's height), else a General number rounded to
  // the digits that fit, else # along the cell. A number is never cut.
  std::string NumberInCell(const std::string& shown, const vb::Variant& value, const std::string& format,
                           const CellText& look, double cellWidth, double cellHeight) {
    const double room = RoomAlong(look.turn, cellWidth, cellHeight, kTextPadding);
    auto fits = [&](const std::string& text) { return LengthAlong(canvas_, text, look.style, look.turn) <= room; };
    if (fits(shown)) return shown;
    if (value.IsNumber() && IsGeneralFormat(format)) {
      std::string within = GeneralNumberTextWithin(value.NumberOrZero(), fits);
      if (!within.empty()) return within;
    }
    const double hash = LengthAlong(canvas_, "#", look.style, look.turn);
    const long count = hash > 0 ? static_cast<long>(room / hash) : 1;
    return std::string(static_cast<std::size_t>(std::max(1L, count)), '#');
  }

  // The columns a cell's text reaches: its own, and the empty ones beside it it runs over. The text
  // is measured only when a neighbour on a side it may run to lets it.
  TextReach Reach(const Worksheet& sheet, long row, long col, std::pair<long, long> cols, const std::vector<double>& xs,
                  const std::string& text, const CellText& look, OverflowSides sides, double x1, double x2) {
    sides.right = sides.right && col < cols.second && LetsTextOver(sheet, row, col + 1);
    sides.left = sides.left && col > cols.first && LetsTextOver(sheet, row, col - 1);
    if (!sides.Any()) return {col, col};
    print::TextStyle measured = look.style;
    measured.align = print::Align::Left;  // as the text is laid out to be drawn
    const double width = canvas_.Measure(text, measured, -1).width;
    double inkLeft = x1 + kTextPadding;
    if (look.style.align == print::Align::Right) inkLeft = x2 - kTextPadding - width;
    else if (look.style.align == print::Align::Center) inkLeft = (x1 + x2 - width) / 2;
    return ReachOfText(sheet, row, col, cols, xs, sides, inkLeft, inkLeft + width);
  }

  void DrawText(const std::string& text, const CellStyle& style, bool isText, double x1, double y1, double x2, double y2) {
    DrawCellText(text, TextLook(style, isText), x1, y1, x2, y2, x1, x2);
  }

  // A text placed in its box [x1, x2) × [y1, y2) and drawn over [textLeft, textRight): the box and
  // the cells beside it that it runs over, or of those the part a page holds when the box lies on a
  // page beside it; cut at their edges.
  void DrawCellText(const std::string& text, const CellText& look, double x1, double y1, double x2, double y2,
                    double textLeft, double textRight) {
    if (look.turn.Any()) {
      DrawTurnedText(canvas_, text, look.style, look.vertical, look.turn, x1, y1, x2, y2, kTextPadding);
      return;
    }
    print::TextStyle style = look.style;
    if (style.align != print::Align::Left && !style.wrap && textLeft >= x1) {
      // A line wider than the room it has starts at the room's left edge and is cut at its right:
      // never cut at its start.
      style.align = print::Align::Left;
      const double width = canvas_.Measure(text, style, -1).width;
      const double inkLeft = look.style.align == print::Align::Right ? x2 - kTextPadding - width : (x1 + x2 - width) / 2;
      if (inkLeft >= textLeft + kTextPadding) style.align = look.style.align;
      else x1 = textLeft;
    }
    // The box the text is laid out in: from its cell on to the far edge of its reach, on the side it
    // runs to (both sides, centred on its cell, for a centred text).
    double from = x1, to = std::max(x2, textRight);
    if (style.align == print::Align::Right) from = std::min(x1, textLeft), to = x2;
    if (style.align == print::Align::Center) {
      const double middle = (x1 + x2) / 2, half = std::max({middle - textLeft, textRight - middle, (x2 - x1) / 2});
      from = middle - half, to = middle + half;
    }
    const bool clipped = from < textLeft || to > textRight;
    if (clipped) canvas_.PushClip(textLeft, y1, textRight - textLeft, y2 - y1);
    canvas_.TextInBox(text, style, from, y1, to - from, y2 - y1, look.vertical, kTextPadding);
    if (clipped) canvas_.PopClip();
  }

  // A picture drawn where it lies, clipped to the block; one that lies wholly outside the block is
  // not drawn on it at all.
  void DrawPicture(const Picture& picture, double originX, double originY, double left, double top, double right,
                   double bottom) {
    if (picture.width <= 0 || picture.height <= 0) return;
    const double x = originX + picture.left, y = originY + picture.top;
    if (x >= right || y >= bottom || x + picture.width <= left || y + picture.height <= top) return;
    canvas_.PushClip(left, top, right - left, bottom - top);
    if (!DrawLinkedCells(picture, x, y)) {
      // Bytes kept on disk are read for the drawing and let go after it.
      if (!picture.bytes.empty()) canvas_.Picture(*picture.bytes.Hold(), x, y, picture.width, picture.height);
    }
    canvas_.PopClip();
  }

  // A picture linked to cells shows them as they are now, scaled to its width. A picture among the
  // cells it shows would show itself again and again: past a few levels the stored bytes stand in.
  bool DrawLinkedCells(const Picture& picture, double x, double y) {
    const std::shared_ptr<Worksheet> source = picture.LinkedSheet();
    if (!source || linkDepth_ >= kMaxLinkDepth) return false;
    const Area& area = picture.linkArea;
    const double width = ColumnLeftPoints(*source, area.col2 + 1) - ColumnLeftPoints(*source, area.col1);
    if (width <= 0) return false;
    canvas_.PushClip(x, y, picture.width, picture.height);
    canvas_.PushTransform(x, y, picture.width / width);
    ++linkDepth_;
    const std::pair<long, long> incoming = std::exchange(incomingColumns_, {0, -1});  // a picture shows its cells only
    const PrintSwitches switches = std::exchange(switches_, {});
    try {
      DrawBlock(*source, {area.row1, area.row2}, {area.col1, area.col2}, 0, 0, source->PageSetup().PrintGridlines());
    } catch (...) {
      switches_ = switches;
      incomingColumns_ = incoming;
      --linkDepth_;
      canvas_.PopTransform();
      canvas_.PopClip();
      throw;
    }
    switches_ = switches;
    incomingColumns_ = incoming;
    --linkDepth_;
    canvas_.PopTransform();
    canvas_.PopClip();
    return true;
  }

  static constexpr int kMaxLinkDepth = 3;
  print::PageCanvas& canvas_;
  int linkDepth_ = 0;
  // The columns whose texts may run on into the block drawn: the printed columns of the sheet
  // whose pages are drawn; none (first above second) for a picture of cells.
  std::pair<long, long> incomingColumns_{0, -1};
  // The page setup's switches for the sheet whose pages are drawn; a picture of cells prints none.
  struct PrintSwitches {
    int errors = xlPrintErrorsDisplayed;
    int comments = xlPrintNoComments;
  };
  PrintSwitches switches_;

  friend void xl::DrawCellBlock(print::PageCanvas&, Worksheet&, const Area&, double, double, bool);
};

}  // namespace

void DrawCellBlock(print::PageCanvas& canvas, Worksheet& sheet, const Area& area, double left, double top,
                   bool gridlines) {
  PageDrawer(canvas).DrawBlock(sheet, {area.row1, area.row2}, {area.col1, area.col2}, left, top, gridlines);
}

long DrawSheetPages(const std::vector<Worksheet*>& sheets, int fd, std::vector<std::string>* pageLines) {
  long pages = 0;
  try {
    const PaperPoints a4 = PaperSizePoints(xlPaperA4);
    print::PageCanvas canvas(fd, a4.width, a4.height);
    {
      PageDrawer drawer(canvas);
      for (Worksheet* sheet : sheets) pages += drawer.DrawSheet(*sheet, pageLines);
    }
    if (pages == 0) {
      // A sheet with nothing to print prints one empty page of its paper.
      if (!sheets.empty()) {
        const PageLayout layout = Paginate(*sheets.front());
        canvas.SetPageSize(layout.paperWidth, layout.paperHeight);
      }
      canvas.EndPage();
    }
    canvas.Finish();
  } catch (const HostError&) {
    throw;
  } catch (const std::runtime_error&) {  // the file could not be written
    throw HostError("文档未保存。");
  }
  return std::max(pages, 1L);
}

long DrawSheetsToPdf(const std::vector<Worksheet*>& sheets, const fs::path& file, std::vector<std::string>* pageLines) {
  // The pages are drawn into a file made new beside the target (never one or a link left there under
  // a name known in advance), through the handle it was made with, then put in its place; a file
  // marked read-only is not replaced.
  sys::FileBeside aside(file, ".pdf");
  if (!aside.Ok()) throw HostError("文档未保存。");
  const long pages = DrawSheetPages(sheets, aside.Fd(), pageLines);
  if (!aside.Commit()) throw HostError("文档未保存。");
  return pages;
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
  if (sheets.empty()) throw HostError("文档未保存。");
  DrawSheetsToPdf(sheets, file);
}

void SpoolDrawn(print::PrintJob job, const std::function<void(int, print::PrintJob&)>& draw) {
  // The pages are drawn, through the handle it was made with, into a file made new in a folder of
  // the job's own, which goes with whatever is left in it.
  sys::TemporaryFile drawn("pages.pdf");
  if (!drawn.Ok()) throw HostError("文档未保存。");
  try {
    draw(drawn.Fd(), job);
    drawn.Close();
    print::SpoolPrintJob(job, drawn.Path());
  } catch (const std::exception& e) {
    throw HostError(e.what());
  }
}

namespace {

void Spool(const std::vector<Worksheet*>& sheets, const std::string& kind, const std::string& source,
           const std::string& what) {
  print::PrintJob job;
  job.kind = kind, job.source = source, job.what = what;
  SpoolDrawn(std::move(job), [&sheets](int drawn, print::PrintJob& spooled) {
    spooled.pages = DrawSheetPages(sheets, drawn, &spooled.pageLines);
  });
}

std::string SourceOf(const Sheet& sheet) { return sheet.Parent() ? sheet.Parent()->FullName() : sheet.Name(); }

// Draws a job's pages (draw gives their number) onto the file fd; a job with nothing to print
// prints one empty page.
void DrawJobPages(int drawn, print::PrintJob& spooled, const std::function<long(print::PageCanvas&)>& draw) {
  try {
    const PaperPoints a4 = PaperSizePoints(xlPaperA4);
    print::PageCanvas canvas(drawn, a4.width, a4.height);
    spooled.pages = draw(canvas);
    if (spooled.pages == 0) {
      canvas.EndPage();
      spooled.pages = 1;
    }
    canvas.Finish();
  } catch (const HostError&) {
    throw;
  } catch (const std::runtime_error&) {
    throw HostError("文档未保存。");
  }
}

// The page of a chart sheet: landscape, the chart a framed box with its name. One page.
long DrawChartPage(print::PageCanvas& canvas, const ChartSheet& chart, std::vector<std::string>& pageLines) {
  const PaperPoints a4 = PaperSizePoints(xlPaperA4);
  const double width = a4.height, height = a4.width, margin = 36;
  canvas.SetPageSize(width, height);
  canvas.Rectangle(margin, margin, width - 2 * margin, height - 2 * margin, 1, print::Colour{});
  print::TextStyle style;
  style.size = 14;
  style.align = print::Align::Center;
  canvas.TextInBox(chart.Name(), style, margin, margin, width - 2 * margin, height - 2 * margin,
                   print::VerticalAlign::Center, 2);
  canvas.EndPage();
  pageLines.push_back("chart " + chart.Name());
  return 1;
}

}  // namespace

void PrintOut(Workbook& book) {
  // The visible sheets in tab order, chart sheets among them; hidden ones are not printed.
  std::vector<Sheet*> sheets;
  std::string what;
  for (const auto& sheet : book.Sheets()) {
    if (sheet->Visible() != xlSheetVisible) continue;
    sheets.push_back(sheet.get());
    what += (what.empty() ? "" : ",") + sheet->Name();
  }
  print::PrintJob job;
  job.kind = "workbook", job.source = book.FullName(), job.what = what;
  SpoolDrawn(std::move(job), [&sheets](int drawn, print::PrintJob& spooled) {
    DrawJobPages(drawn, spooled, [&](print::PageCanvas& canvas) {
      PageDrawer drawer(canvas);
      long pages = 0;
      for (Sheet* sheet : sheets) {
        if (auto* ws = dynamic_cast<Worksheet*>(sheet)) pages += drawer.DrawSheet(*ws, &spooled.pageLines);
        else if (auto* chart = dynamic_cast<ChartSheet*>(sheet)) pages += DrawChartPage(canvas, *chart, spooled.pageLines);
      }
      return pages;
    });
  });
}

void PrintOut(Worksheet& sheet) { Spool({&sheet}, "sheet", SourceOf(sheet), sheet.Name()); }

void PrintOut(const Range& range) {
  Worksheet& sheet = range.Parent();
  PageSetup& setup = sheet.PageSetup();
  const std::vector<Area> printArea = setup.PrintAreas();
  setup.SetPrintArea(range.Address());
  try {
    Spool({&sheet}, "range", SourceOf(sheet), sheet.Name() + "!" + range.Address(false, false));
  } catch (...) {
    setup.SetPrintAreas(printArea);
    throw;
  }
  setup.SetPrintAreas(printArea);
}

void PrintOut(Worksheet& sheet, long from, long to, long copies) {
  const long first = std::max(from, 1L);
  const long pages = static_cast<long>(Paginate(sheet).pages.size());
  const long last = std::min(to, std::max(pages, 1L));
  if (to < 1 || first > last) return;
  print::PrintJob job;
  job.kind = "sheet", job.source = SourceOf(sheet), job.what = sheet.Name();
  job.copies = std::max(copies, 1L);
  SpoolDrawn(std::move(job), [&sheet, first, last](int drawn, print::PrintJob& spooled) {
    DrawJobPages(drawn, spooled, [&](print::PageCanvas& canvas) {
      return PageDrawer(canvas).DrawSheet(sheet, &spooled.pageLines, first, last);
    });
  });
}

void PrintOut(ChartSheet& chart) {
  print::PrintJob job;
  job.kind = "chart", job.source = SourceOf(chart), job.what = chart.Name();
  SpoolDrawn(std::move(job), [&chart](int drawn, print::PrintJob& spooled) {
    const PaperPoints a4 = PaperSizePoints(xlPaperA4);
    print::PageCanvas canvas(drawn, a4.height, a4.width);
    spooled.pages = DrawChartPage(canvas, chart, spooled.pageLines);
    canvas.Finish();
  });
}

}  // namespace xl

namespace xl {

const PageSetup& ActivePageSetup(const Application& app) {
  const Sheet* sheet = app.ActiveSheet();
  const auto* worksheet = dynamic_cast<const Worksheet*>(sheet);
  const auto* chart = dynamic_cast<const ChartSheet*>(sheet);
  if (worksheet == nullptr && chart == nullptr) throw HostError("PageSetup 属性无效");
  const std::string printer = app.ActivePrinterName();
  const auto installed = print::FindPrinter(printer);
  if (installed && installed->noDriver) throw HostError("不能取得 PageSetup 类的 LeftHeader 属性");
  return worksheet != nullptr ? worksheet->PageSetup() : chart->PageSetup();
}

}  // namespace xl

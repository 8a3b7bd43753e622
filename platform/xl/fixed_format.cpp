#include "platform/xl/fixed_format.h"

#include <Magick++.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <system_error>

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

const PageGeometry kPage{};

void SetColour(cairo_t* cr, long colour) {
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

// The face the CJK font package offers for a host font name.
std::string FaceOf(const std::string& name) {
  if (name == "宋体" || name == "新宋体" || name == "SimSun" || name == "NSimSun") return "Noto Serif CJK SC";
  return "Noto Sans CJK SC";
}

// The area a sheet prints: its Print_Area name, else the used range; false when it is empty.
bool PrintedArea(const Worksheet& sheet, Area& area) {
  if (const Workbook* book = sheet.Parent()) {
    for (const DefinedName& n : book->Names()) {
      if (n.localSheet != sheet.Index() || (n.name != "Print_Area" && n.name != "_xlnm.Print_Area")) continue;
      std::string ref = n.refersTo;
      if (!ref.empty() && ref[0] == '=') ref.erase(0, 1);
      if (const auto bang = ref.rfind('!'); bang != std::string::npos) ref.erase(0, bang + 1);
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
    if (used + s > room && i > start) {
      bands.push_back({start, i - 1});
      start = i, used = 0;
    }
    used += s;
  }
  bands.push_back({start, last});
  return bands;
}

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* blob = static_cast<std::pair<const char*, std::size_t>*>(closure);
  if (blob->second < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, blob->first, length);
  blob->first += length, blob->second -= length;
  return CAIRO_STATUS_SUCCESS;
}

class PageDrawer {
 public:
  explicit PageDrawer(cairo_t* cr) : cr_(cr), layout_(pango_cairo_create_layout(cr)) {}
  ~PageDrawer() {
    for (auto& [key, desc] : fonts_) pango_font_description_free(desc);
    g_object_unref(layout_);
  }

  long DrawSheet(Worksheet& sheet) {
    Area area;
    if (!PrintedArea(sheet, area)) return 0;
    const double roomX = kPage.paperWidth - kPage.leftMargin - kPage.rightMargin;
    const double roomY = kPage.paperHeight - kPage.topMargin - kPage.bottomMargin;
    auto width = [&](long c) { return ColumnWidthPoints(sheet.ColumnWidthOf(c)); };
    auto height = [&](long r) { return sheet.RowHeightOf(r); };
    long pages = 0;
    for (const auto& cols : Bands(area.col1, area.col2, roomX, width))
      for (const auto& rows : Bands(area.row1, area.row2, roomY, height)) {
        DrawPage(sheet, rows, cols);
        cairo_show_page(cr_);
        ++pages;
      }
    return pages;
  }

 private:
  void DrawPage(Worksheet& sheet, std::pair<long, long> rows, std::pair<long, long> cols) {
    const double originX = kPage.leftMargin - ColumnLeftPoints(sheet, cols.first);
    const double originY = kPage.topMargin - RowTopPoints(sheet, rows.first);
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
          if (merge->row1 != r || merge->col1 != c) continue;
          x2 = std::min(right, x1 + ColumnLeftPoints(sheet, merge->col2 + 1) - ColumnLeftPoints(sheet, c));
          y2 = std::min(bottom, y1 + RowTopPoints(sheet, merge->row2 + 1) - RowTopPoints(sheet, r));
        }
        if (x2 <= x1 || y2 <= y1) continue;
        if (style.fill.pattern != xlPatternNone) {
          SetColour(cr_, style.fill.color);
          cairo_rectangle(cr_, x1, y1, x2 - x1, y2 - y1);
          cairo_fill(cr_);
        }
        DrawBorders(style, x1, y1, x2, y2);
        const Range cell = sheet.Cells(r, c);
        const std::string text = cell.Text();
        if (!text.empty()) DrawText(text, style, cell.Value().IsString(), x1, y1, x2, y2);
      }
    for (const auto& shape : sheet.Shapes())
      if (const auto* picture = dynamic_cast<const Picture*>(shape.get()))
        DrawPicture(*picture, originX, originY, kPage.leftMargin, kPage.topMargin, right, bottom);
  }

  void DrawBorders(const CellStyle& style, double x1, double y1, double x2, double y2) {
    const double edges[4][4] = {{x1, y1, x1, y2}, {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y2, x2, y2}};
    for (int e = kBorderLeft; e <= kBorderBottom; ++e) {
      const BorderLine& line = style.borders[e];
      if (line.lineStyle == xlLineStyleNone) continue;
      SetColour(cr_, line.color);
      cairo_set_line_width(cr_, line.weight == xlThick ? 2.0 : line.weight == xlMedium ? 1.25 : 0.5);
      cairo_move_to(cr_, edges[e][0], edges[e][1]);
      cairo_line_to(cr_, edges[e][2], edges[e][3]);
      cairo_stroke(cr_);
    }
  }

  PangoFontDescription* Font(const FontFormat& font) {
    const std::string key = FaceOf(font.name) + (font.bold ? " Bold " : " ") + (font.italic ? "Italic " : "") +
                            std::to_string(font.size);
    PangoFontDescription*& desc = fonts_[key];
    if (desc == nullptr) {
      desc = pango_font_description_new();
      pango_font_description_set_family(desc, FaceOf(font.name).c_str());
      pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
      pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
      pango_font_description_set_absolute_size(desc, font.size * PANGO_SCALE);
    }
    return desc;
  }

  void DrawText(const std::string& text, const CellStyle& style, bool isText, double x1, double y1, double x2, double y2) {
    pango_layout_set_font_description(layout_, Font(style.font));
    pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_width(layout_, style.wrapText ? static_cast<int>((x2 - x1 - 4) * PANGO_SCALE) : -1);
    int w = 0, h = 0;
    pango_layout_get_size(layout_, &w, &h);
    const double tw = static_cast<double>(w) / PANGO_SCALE, th = static_cast<double>(h) / PANGO_SCALE;
    const int horizontal = style.horizontal == xlGeneral ? (isText ? xlLeft : xlRight) : style.horizontal;
    double tx = x1 + 2;
    if (horizontal == xlCenter || horizontal == xlCenterAcrossSelection) tx = (x1 + x2 - tw) / 2;
    else if (horizontal == xlRight) tx = x2 - 2 - tw;
    double ty = y2 - th;
    if (style.vertical == xlCenter) ty = (y1 + y2 - th) / 2;
    else if (style.vertical == xlTop) ty = y1;
    cairo_save(cr_);
    cairo_rectangle(cr_, x1, y1, x2 - x1, y2 - y1);
    cairo_clip(cr_);
    SetColour(cr_, style.font.color);
    cairo_move_to(cr_, tx, ty);
    pango_cairo_show_layout(cr_, layout_);
    cairo_restore(cr_);
  }

  void DrawPicture(const Picture& picture, double originX, double originY, double left, double top, double right,
                   double bottom) {
    if (picture.bytes.empty() || picture.width <= 0 || picture.height <= 0) return;
    try {
      Magick::Image image(Magick::Blob(picture.bytes.data(), picture.bytes.size()));
      image.magick("PNG");
      Magick::Blob png;
      image.write(&png);
      std::pair<const char*, std::size_t> reader{static_cast<const char*>(png.data()), png.length()};
      cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
      if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_save(cr_);
        cairo_rectangle(cr_, left, top, right - left, bottom - top);
        cairo_clip(cr_);
        cairo_translate(cr_, originX + picture.left, originY + picture.top);
        cairo_scale(cr_, picture.width / cairo_image_surface_get_width(surface),
                    picture.height / cairo_image_surface_get_height(surface));
        cairo_set_source_surface(cr_, surface, 0, 0);
        cairo_paint(cr_);
        cairo_restore(cr_);
      }
      cairo_surface_destroy(surface);
    } catch (const Magick::Exception&) {
    }
  }

  cairo_t* cr_;
  PangoLayout* layout_;
  std::map<std::string, PangoFontDescription*> fonts_;
};

}  // namespace

long DrawSheetsToPdf(const std::vector<Worksheet*>& sheets, const fs::path& file) {
  const fs::path aside = file.parent_path() / ("." + file.filename().string() + ".part");
  cairo_surface_t* surface = cairo_pdf_surface_create(aside.c_str(), kPage.paperWidth, kPage.paperHeight);
  long pages = 0;
  {
    cairo_t* cr = cairo_create(surface);
    {
      PageDrawer drawer(cr);
      for (Worksheet* sheet : sheets) pages += drawer.DrawSheet(*sheet);
    }
    if (pages == 0) cairo_show_page(cr);  // an empty sheet prints one empty page
    cairo_destroy(cr);
  }
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  std::error_code ec;
  if (status != CAIRO_STATUS_SUCCESS) {
    fs::remove(aside, ec);
    throw HostError("文档未保存。");
  }
  fs::rename(aside, file, ec);
  if (ec) {
    fs::remove(aside, ec);
    throw HostError("文档未保存。");
  }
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
  if (sheets.empty()) throw HostError("文档未保存。");
  DrawSheetsToPdf(sheets, file);
}

namespace {

void Spool(const std::vector<Worksheet*>& sheets, const std::string& kind, const std::string& source,
           const std::string& what) {
  const fs::path drawn = fs::temp_directory_path() / ("qor-print-" + std::to_string(::getpid()) + ".pdf");
  print::PrintJob job;
  job.kind = kind, job.source = source, job.what = what;
  try {
    job.pages = DrawSheetsToPdf(sheets, drawn);
    print::SpoolPrintJob(job, drawn);
  } catch (const std::exception& e) {
    std::error_code ec;
    fs::remove(drawn, ec);
    throw HostError(e.what());
  }
  std::error_code ec;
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
  Spool({&sheet}, "sheet", sheet.Parent() ? sheet.Parent()->FullName() : sheet.Name(), sheet.Name());
}

}  // namespace xl
